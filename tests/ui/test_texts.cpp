// The framework's texts come from the source the program sets: a bound text shows the source's
// text and is remade when the source's language changes, not before.

#include <gtest/gtest.h>

#include <string>

#include "app/lumo/GameWiring.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Texts.h"
#include "support/EngineFixture.h"

namespace lumo::test {
namespace {

class TextsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Texts::SetSource([this](int number) { return language + ":" + std::to_string(number); },
                         [this]() -> const std::string& { return language; });
    }
    void TearDown() override {
        app::UseLanguageTables();
        EngineFixture::TearDown();
    }
    std::string language = "aa";
};

TEST_F(TextsTest, ABoundTextFollowsTheSourcesLanguage) {
    engine::GameObject* label = engine().sceneRoot().addChild("Label");
    engine::Text* text = Localize(1003, label->addComponent<engine::Text>("", 40.0f));
    EXPECT_EQ(text->text, "aa:1003");
    EXPECT_EQ(FormatString(1050, 7), "aa:1050");
    frames(2);
    EXPECT_EQ(text->text, "aa:1003");
    language = "bb";
    frames(1);
    EXPECT_EQ(text->text, "bb:1003");
}

}  // namespace
}  // namespace lumo::test
