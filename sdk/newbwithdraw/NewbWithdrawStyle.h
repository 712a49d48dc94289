/*
 * Holds the shared palette of the programme's windows and one helper for their close button, so
 * that a colour changed here changes in each window that uses it.
 */
#pragma once
// Colours of the newbie withdraw windows: a red-envelope panel with gold and cream.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "game/ui/Widgets.h"

namespace lumo::newbwithdraw_style {

// Each value is written as 0xRRGGBB: 0xC2362B is red 194, green 54 and blue 43. Being inline
// constexpr, the constants can be included in several source files without clashing definitions.
inline constexpr engine::Color kPanel = engine::Color::hex(0xC2362B);
inline constexpr engine::Color kPanelTop = engine::Color::hex(0x9F2219);
inline constexpr engine::Color kGold = engine::Color::hex(0xFFD166);
inline constexpr engine::Color kCream = engine::Color::hex(0xFFF1D0);
inline constexpr engine::Color kTab = engine::Color::hex(0x8E1E16);
inline constexpr engine::Color kTabSelected = engine::Color::hex(0xE0702A);
inline constexpr engine::Color kRedDot = engine::Color::hex(0xFF2D2D);
inline constexpr engine::Color kRow = engine::Color::hex(0xFFF6E6);
inline constexpr engine::Color kRowText = engine::Color::hex(0x6B2E0E);
inline constexpr engine::Color kPoints = engine::Color::hex(0xD9641E);
inline constexpr engine::Color kGo = engine::Color::hex(0xF29A1F);
inline constexpr engine::Color kClaim = engine::Color::hex(0x2FB35C);
inline constexpr engine::Color kDone = engine::Color::hex(0xC8BBA6);
inline constexpr engine::Color kButtonText = engine::Color::hex(0xFFFFFF);
inline constexpr engine::Color kBarBack = engine::Color::hex(0x741810);
inline constexpr engine::Color kWithdraw = engine::Color::hex(0xFFC533);
inline constexpr engine::Color kClose = engine::Color::hex(0x7A1A12);

/// A round close button drawn with the shared "Close" art.
inline engine::Button* AddCloseButton(engine::GameObject& parent, engine::Vec2 position) {
    // The object name is fixed because windows find the button by it: the reward popup looks up
    // "CloseButton" right after building its tree. Size is fixed too; the caller chooses just the
    // parent and the position.
    return ui::AddCloseButton(parent, "CloseButton", 100.0f, position);
}

}  // namespace lumo::newbwithdraw_style
