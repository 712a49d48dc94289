#pragma once
// A bundle: a titled, ordered list of packs shown with one list item template.

#include <string>
#include <utility>
#include <vector>

#include "game/levels/PackInfo.h"

namespace lumo {

class BundleInfo {
  public:
    /// An empty bundle (no name, no packs).
    BundleInfo() = default;
    /// A bundle titled `bundleName` whose packs the bundle screen shows with `listItemTemplate`.
    BundleInfo(std::string bundleName, std::string listItemTemplate,
               std::vector<PackInfo> packInfos)
        : bundleName_(std::move(bundleName)),
          listItemTemplate_(std::move(listItemTemplate)),
          packInfos_(std::move(packInfos)) {}

    /// The bundle's title.
    const std::string& BundleName() const { return bundleName_; }
    /// Gives the bundle its title in the player's language.
    void SetBundleName(std::string name) { bundleName_ = std::move(name); }
    /// Numbered text of the title (0: none).
    int bundleNameText = 0;
    /// Name of the user-interface template for this bundle's pack list items.
    const std::string& ListItemTemplate() const { return listItemTemplate_; }
    /// The packs in order; the list itself is fixed, the packs create their levels lazily.
    const std::vector<PackInfo>& PackInfos() const { return packInfos_; }
    std::vector<PackInfo>& PackInfos() { return packInfos_; }

  private:
    std::string bundleName_;
    std::string listItemTemplate_;
    std::vector<PackInfo> packInfos_;
};

}  // namespace lumo
