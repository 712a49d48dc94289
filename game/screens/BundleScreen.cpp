/*
 * Shows the packs of one bundle at a time and decides what a tap on a pack does. Build lays out
 * the objects, Initialize makes the row pools and chooses the first bundle, and Show fills the
 * list through UpdateUI. Tabs and arrows meet in SelectBundle, and a tapped row goes to
 * OnPackItemSelected. currentBundleIndex indexes both the game manager's bundles and
 * packListPools, so the two must keep the same order. Rows and handlers refer to PackInfo objects
 * inside those bundles, which must stay where they are while listed.
 */
#include "game/screens/BundleScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerController.h"
#include "game/levels/BundleInfo.h"
#include "game/screens/FrontPage.h"
#include "game/screens/LevelBundleTab.h"
#include "game/screens/LevelPackController.h"
#include "game/screens/PackListItem.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/UiAnimations.h"
#include "game/ui/VerticalLayout.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

constexpr const char* kPackLockedPopup = "pack_locked";
constexpr const char* kLevelListScreen = "pack_levels";

// Null while there is no game manager, so callers test the result before using it.
std::vector<BundleInfo>* Bundles() {
    return GameManager::instance ? &GameManager::instance->bundleInfos : nullptr;
}

}  // namespace

void BundleScreen::awake() {
    Screen::awake();
}

void BundleScreen::Initialize() {
    // Without this a second call would append its pools behind the old ones, and the bundle index
    // would pick outdated pools.
    packListPools.clear();
    engine::GameObject* container = packListContainer.get();
    if (auto* bundles = Bundles(); bundles && container) {
        for (const BundleInfo& bundle : *bundles) {
            // The name is copied into the factory, which the pool may call long after this loop
            // has ended.
            const std::string templateName = bundle.ListItemTemplate();
            engine::TemplateRegistry* templates = &engine().templates();
            packListPools.push_back(std::make_unique<ObjectPool>(
                *container,
                [templates, templateName](engine::GameObject& parent) {
                    return templates->instantiate(templateName, parent);
                },
                1));
        }
    }
    // With no bundles this changes nothing and sends no event.
    SetBundleIndex(0);
    // UpdateUI and RowOf work on this reference; until it is set, UpdateUI returns early and RowOf
    // finds nothing.
    ActivePackListContainer = packListContainer;
}

void BundleScreen::start() {
    Screen::start();
    // Passes false because Show fills the list; here the first tab only has to be switched on.
    SetPage(0, false);
}

void BundleScreen::Show(bool back, bool immediate) {
    Screen::Show(back, immediate);
    UpdateUI(false);
}

void BundleScreen::SetPage(int pageNum, bool updateUI) {
    // Switching all tabs off first means that a page out of range leaves none on.
    for (const auto& tab : allTabs)
        if (LevelBundleTab* t = tab.get()) t->Off();
    if (pageNum >= 0 && pageNum < static_cast<int>(allTabs.size()))
        if (LevelBundleTab* t = allTabs[static_cast<size_t>(pageNum)].get()) t->On(updateUI);
}

void BundleScreen::SetBundleIndex(int index) {
    auto* bundles = Bundles();
    // An index out of range keeps the current bundle and announces nothing.
    if (!bundles || index < 0 || index >= static_cast<int>(bundles->size())) return;
    // Stored before the event goes out, so a listener that reads currentBundleIndex sees the new
    // bundle.
    currentBundleIndex = index;
    SendGameEvent(GameEventManager::BundleSelected,
                  {GameEventItem{&(*bundles)[static_cast<size_t>(index)]}});
}

// Rebuilds the list from scratch: gives the bundle's rows back to their pool, hides the
// container's children, then takes one row per pack and sets it up.
void BundleScreen::UpdateUI(bool animate) {
    auto* bundles = Bundles();
    engine::GameObject* container = ActivePackListContainer.get();
    if (!bundles || !container || currentBundleIndex >= static_cast<int>(bundles->size())) return;
    const size_t current = static_cast<size_t>(currentBundleIndex);
    if (current < packListPools.size()) packListPools[current]->ReleaseAll();
    // All pools share this container, and only the current bundle's pool was released above. After
    // a move from bundle 0 to bundle 1, it is this loop that hides the rows of bundle 0.
    for (const auto& child : container->children()) child->setActive(false);

    BundleInfo& bundle = (*bundles)[current];
    UpdateBundleHeader(bundle, animate);
    if (current < packListPools.size()) {
        auto& packs = bundle.PackInfos();
        for (size_t i = 0; i < packs.size(); ++i) {
            engine::GameObject* row = packListPools[current]->Get(*container);
            // A pool that yields no row ends the list early; the packs after it are not listed.
            if (!row) break;
            row->setName("Pack_" + packs[i].packId);
            // A reference to the element itself, not a copy: the click handler below keeps it
            // after this loop, and RowOf finds a row by the pack's address.
            const PackInfo& pack = packs[i];
            const int index = static_cast<int>(i);
            if (auto* item = row->getComponent<PackListItem>()) item->Setup(pack, index);
            if (auto* button = row->getComponent<engine::Button>()) {
                engine::Ref<BundleScreen> self(this);
                // Set at every listing, since a reused row may have stood for another pack. The
                // index is copied, while `pack` refers to the PackInfo in the bundle and not to a
                // local.
                ui::SetOnClick(*button, [self, index, &pack] {
                    if (BundleScreen* screen = self.get()) screen->OnPackItemSelected(index, pack);
                });
            }
        }
    }
    // Runs after the rows are in place, so it arranges the new set; then the list goes back to its
    // top.
    if (auto* layout = container->getComponent<VerticalLayout>()) layout->Layout();
    if (engine::ScrollView* view = packListScrollView.get()) view->setOffset(0.0f);
}

void BundleScreen::UpdateBundleHeader(const BundleInfo& bundleInfo, bool animate) {
    const auto* bundles = Bundles();
    const int count = bundles ? static_cast<int>(bundles->size()) : 0;
    // The arrows follow currentBundleIndex and not `bundleInfo`, so the index must be set before
    // this call. With three bundles, index 0 disables the left arrow and index 2 the right one.
    if (engine::Button* left = leftBundleButton.get()) left->interactable = currentBundleIndex > 0;
    if (engine::Button* right = rightBundleButton.get())
        right->interactable = currentBundleIndex < count - 1;
    if (engine::Text* title = bundleText.get())
        ui::SwapText(*title, bundleInfo.BundleName(), animate);
}

void BundleScreen::SelectBundle(int index) {
    const auto* bundles = Bundles();
    if (!bundles || index < 0 || index >= static_cast<int>(bundles->size())) return;
    // The tab of that bundle, when there is one, does it all: highlight, list, bundleSelected.
    for (const auto& tab : allTabs)
        if (LevelBundleTab* t = tab.get(); t && t->pageNumber == index) {
            // Returns after the tab's click, so the steps below do not run a second time for the
            // same choice.
            t->OnClick();
            return;
        }
    // No tab carries this number, so its steps are done here. The index must change before
    // UpdateUI, which lists whichever bundle is current.
    for (const auto& tab : allTabs)
        if (LevelBundleTab* t = tab.get()) t->Off();
    SetBundleIndex(index);
    UpdateUI(true);
    if (GameManagerController* helpers = GameManagerController::instance)
        helpers->bundleSelected = index;
}

void BundleScreen::OnLeftButtonClicked() {
    if (currentBundleIndex <= 0) return;
    SelectBundle(currentBundleIndex - 1);
}

void BundleScreen::OnRightButtonClicked() {
    const auto* bundles = Bundles();
    // The size becomes an int before 1 is taken off: an empty list gives -1 and returns here,
    // where an unsigned size would wrap around to a huge number.
    if (!bundles || currentBundleIndex >= static_cast<int>(bundles->size()) - 1) return;
    SelectBundle(currentBundleIndex + 1);
}

// Checks run from strictest to loosest: the pack's own rule, then its stored flag, and only a pack
// that passes both is opened.
void BundleScreen::OnPackItemSelected(int /*index*/, const PackInfo& data) {
    GameManager* flow = GameManager::instance;
    if (!flow) return;
    // A tap on a shut pack always says why. Its own rule comes first, since a video cannot open
    // what the rule holds.
    if (flow->progress.IsPackLocked(data)) {
        const std::string why = LevelPackController::RuleReason(flow->progress, data);
        PopupManager* popups = PopupManager::instance;
        if (data.unlockType == PackUnlockType::Stars && popups) {
            if (Popup* popup = popups->GetPopup(kPackLockedPopup))
                if (engine::GameObject* message = popup->gameObject().find("Panel/Message"))
                    LocalizedText::Bind(message->getComponent<engine::Text>(), [pack = &data] {
                        const GameManager* flow = GameManager::instance;
                        return flow ? LevelPackController::RuleReason(flow->progress, *pack)
                                    : std::string();
                    });
            popups->Show(kPackLockedPopup);
        } else {
            // Also reached by a pack held by stars when there is no popup manager, so the reason
            // is still told.
            GameManager::Hooks().toast(why);
        }
        return;
    }
    // Shut by its stored flag: the unlock popup offers the video and names the other way in.
    if (LevelPackController::IsShut(engine().prefs(), data)) {
        // Without a listed row no popup appears, but the pack stays shut: the return below applies
        // either way.
        if (LevelPackController* row = RowOf(data)) row->UnlockBtnOnClick();
        return;
    }
    // The pack is announced before the level list is shown, so listeners learn of the choice ahead
    // of the switch.
    SendGameEvent(GameEventManager::PackSelected, {GameEventItem{&data}});
    if (ScreenManager* screens = ScreenManager::instance) screens->Show(kLevelListScreen);
}

LevelPackController* BundleScreen::RowOf(const PackInfo& pack) const {
    engine::GameObject* container = ActivePackListContainer.get();
    if (!container) return nullptr;
    // Hidden rows are skipped because a pooled row may still hold the packInfo of an earlier
    // listing.
    for (const auto& child : container->children())
        if (auto* row = child->getComponent<LevelPackController>();
            row && child->activeSelf() && row->packInfo == &pack)
            return row;
    return nullptr;
}

// `bundles` supplies only the number and names of the tabs. The rows come later from the game
// manager's bundles, so both must describe the same list in the same order.
BundleScreen* BundleScreen::Build(engine::GameObject& screens,
                                  const std::vector<BundleInfo>& bundles) {
    namespace colors = ui::colors;
    namespace fonts = ui::fonts;
    engine::GameObject* object = screens.addChild(kScreenId);
    object->rect().stretchToParent();
    auto* screen = object->addComponent<BundleScreen>();

    // Tall displays show a banner with the star count above the bar.
    engine::GameObject* banner = ui::AddObject(*object, "StartDecoration", {1000, 100}, {0, 895});
    screen->startObj = banner;
    AlignLeft(Localize(1010, ui::AddLabel(*banner, "Title", "", 56.0f, colors::kAccent, {400, 90},
                                          {-290, 0}, true)));
    engine::Text* collected = Localize(1011, ui::AddLabel(*banner, "StarsLabel", "", fonts::kSmall,
                                                          colors::kMuted, {300, 90}, {330, -4}));
    collected->align = engine::TextAlign::Right;
    screen->starAmountText =
        ui::AddLabel(*banner, "StarAmount", "0", 56.0f, colors::kText, {160, 90}, {100, 0}, true);
    screen->starAmountText->align = engine::TextAlign::Right;

    FrontPage::Build(*object);

    engine::GameObject* tabs = ui::AddObject(*object, "Tabs", {1000, 110}, {0, 490});
    // Made in bundle order, because SetPage takes a page number as an index into allTabs.
    for (size_t i = 0; i < bundles.size(); ++i)
        screen->allTabs.push_back(
            LevelBundleTab::Build(*tabs, i, bundles.size(), bundles[i].BundleName()));

    // The arrows stand at the header's ends, the title between them.
    constexpr engine::Vec2 kArrowSize{120, 110};
    // Arrows 120 wide at 430 reach from 370 to 490, inside the header's half width of 500. The
    // title, 700 wide, ends at 350 and leaves 20 free on each side.
    constexpr float kArrowX = 430.0f;
    engine::GameObject* header = ui::AddObject(*object, "BundleHeader", {1000, 120}, {0, 370});
    engine::Button* left = ui::AddButton(*header, "LeftArrow", "", kArrowSize, {-kArrowX, 0});
    engine::Button* right = ui::AddButton(*header, "RightArrow", "", kArrowSize, {kArrowX, 0});
    screen->leftBundleButton = left;
    screen->rightBundleButton = right;
    AddIcon(*left, "Back", 56.0f, 0.0f);
    AddIcon(*right, "Forward", 56.0f, 0.0f);
    ui::OnClick(*left, *screen, &BundleScreen::OnLeftButtonClicked);
    ui::OnClick(*right, *screen, &BundleScreen::OnRightButtonClicked);
    screen->bundleText = ui::AddLabel(*header, "BundleTitle", "", fonts::kTitle, colors::kText,
                                      {700, 120}, {0, 0}, true);

    // With positions as centres, the top edge is -215 + 525 = 310, just where the header ends (370
    // - 60). Changing one height means moving the other.
    engine::GameObject* list = ui::AddObject(*object, "PackList", {1040, 1050}, {0, -215});
    list->addComponent<engine::ClipRect>();
    auto* scroll = list->addComponent<engine::ScrollView>();
    screen->packListScrollView = scroll;
    engine::GameObject* content = scroll->content;
    content->setName("Packs");
    auto* layout = content->addComponent<VerticalLayout>();
    layout->spacing = 28.0f;
    layout->padding = 12.0f;
    layout->scrollView = scroll;
    // Initialize makes no pools without this container, so it must be set before Initialize runs.
    screen->packListContainer = content;
    return screen;
}

}  // namespace lumo
