/*
 * Converts between the text of a level file and the LevelFile structure. Parse is the strict
 * route: it checks the id line, hands the rest to ReadContent, then has LevelRules check the
 * shape. ReadContent can also be called alone and looks only at members and types, so its result
 * may hold sizes and cells that do not agree. Both readers stop at the first problem and return
 * nullopt with `reason` set. ToText writes the same layout the readers take.
 */
#include "game/levels/LevelFile.h"

#include "engine/formats/Json.h"
#include "engine/formats/JsonReaders.h"
#include "game/levels/LevelRules.h"

namespace lumo {
namespace {

// JSON integers that fit an int; anything else (a float, a text) is not one.
bool ReadInt(const engine::Json& value, int& out) {
    const auto v = engine::json::toInt32(value, engine::json::IntRules::Exact());
    if (!v) return false;
    // `out` is written only on success, so a failed read leaves the caller's value as it was.
    out = *v;
    return true;
}

}  // namespace

std::string FormatPos(const CellPos& pos) {
    return "(" + std::to_string(pos.row) + "," + std::to_string(pos.col) + ")";
}

std::optional<std::string> LevelFile::IdLine(std::string_view text) {
    const auto lineFeed = text.find('\n');
    // "a\n{}" gives "a", while "\n{}" and a text with no line feed give nullopt. Unlike Parse,
    // this accepts spaces and control characters in the id.
    if (lineFeed == std::string_view::npos || lineFeed == 0) return std::nullopt;
    return std::string(text.substr(0, lineFeed));
}

std::optional<LevelFile> LevelFile::Parse(std::string_view text, std::string& reason) {
    const auto lineFeed = text.find('\n');
    if (lineFeed == std::string_view::npos) {
        reason = "no id line (no line feed)";
        return std::nullopt;
    }
    const std::string_view id = text.substr(0, lineFeed);
    if (id.empty()) {
        reason = "empty id line";
        return std::nullopt;
    }
    // The bytes are compared as unsigned: where char is signed, bytes above 0x7f, as in UTF-8
    // letters, would be negative and count as control characters. A carriage return before the
    // line feed (13) is refused here.
    for (unsigned char ch : id) {
        if (ch <= ' ' || ch == 0x7f) {
            reason = "id contains white space or control characters";
            return std::nullopt;
        }
    }
    auto level = ReadContent(text.substr(lineFeed + 1), reason);
    if (!level) return std::nullopt;
    level->id = std::string(id);
    // The shape check comes last because it compares the sizes with the cells and lines that
    // ReadContent has just filled in.
    if (auto broken = LevelRules::CheckShape(*level)) {
        reason = *broken;
        return std::nullopt;
    }
    return level;
}

std::optional<LevelFile> LevelFile::ReadContent(std::string_view content, std::string& reason) {
    std::string error;
    auto json = engine::parseJsonObject(content, &error);
    if (!json) {
        reason = "content is not a JSON object: " + error;
        return std::nullopt;
    }
    // All four members are confirmed first, so the lookups below find their keys; with several
    // missing, the first in this order is reported.
    for (const char* key : {"rows", "cols", "cells", "line_coords"}) {
        if (!json->contains(key)) {
            reason = std::string("missing \"") + key + "\"";
            return std::nullopt;
        }
    }
    LevelFile level;
    // Only the type is tested here: -3 is read without complaint and left to
    // LevelRules::CheckShape to refuse. The same goes for "cols".
    if (!ReadInt((*json)["rows"], level.rows)) {
        reason = "\"rows\" must be a positive integer";
        return std::nullopt;
    }
    if (!ReadInt((*json)["cols"], level.cols)) {
        reason = "\"cols\" must be a positive integer";
        return std::nullopt;
    }

    const auto& cells = (*json)["cells"];
    if (!cells.is_array()) {
        reason = "\"cells\" must be an array of " + std::to_string(level.rows) + " rows";
        return std::nullopt;
    }
    // Rows are taken as they come, even when their number or lengths differ from rows and cols.
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const auto& row = cells[r];
        if (!row.is_array()) {
            reason = "\"cells\" row " + std::to_string(r) + " must have " +
                     std::to_string(level.cols) + " cells";
            return std::nullopt;
        }
        std::vector<int> kinds(row.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Any integer passes, so a cell kind of 7 reaches the result; the range 0 to 2 is
            // enforced by CheckShape.
            if (!ReadInt(row[c], kinds[c])) {
                reason = "cell " + FormatPos({static_cast<int>(r), static_cast<int>(c)}) +
                         " must be 0, 1 or 2";
                return std::nullopt;
            }
        }
        level.cells.push_back(std::move(kinds));
    }

    const auto& coords = (*json)["line_coords"];
    if (!coords.is_array()) {
        reason = "\"line_coords\" must be an array";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < coords.size(); ++i) {
        const auto& flat = coords[i];
        const std::string where = "line " + std::to_string(i);
        if (!flat.is_array()) {
            reason = where + ": must be an array of integers";
            return std::nullopt;
        }
        // The loop below reads coordinates in pairs, k and k + 1, so an odd count would run past
        // the end. An empty array passes and becomes a line with no positions.
        if (flat.size() % 2 != 0) {
            reason = where + ": odd number of coordinates";
            return std::nullopt;
        }
        std::vector<CellPos> line;
        line.reserve(flat.size() / 2);
        // [0,0,0,1] becomes the two positions (0,0) and (0,1), row first.
        for (std::size_t k = 0; k < flat.size(); k += 2) {
            int r = 0, c = 0;
            if (!ReadInt(flat[k], r) || !ReadInt(flat[k + 1], c)) {
                reason = where + ": must be an array of integers";
                return std::nullopt;
            }
            line.emplace_back(r, c);
        }
        level.lines.push_back(std::move(line));
    }
    return level;
}

std::string LevelFile::ToText() const {
    engine::Json json = engine::Json::object();
    json["rows"] = rows;
    json["cols"] = cols;
    json["cells"] = cells;
    // Created explicitly as an array so that a level without lines still writes one, which
    // ReadContent requires.
    engine::Json coords = engine::Json::array();
    for (const auto& line : lines) {
        engine::Json flat = engine::Json::array();
        for (const auto& pos : line) {
            flat.push_back(pos.row);
            flat.push_back(pos.col);
        }
        coords.push_back(std::move(flat));
    }
    json["line_coords"] = std::move(coords);
    // The id is written unchecked; the readers split at the first line feed, so an id that
    // contains one would not read back the same.
    return id + "\n" + engine::toCompactJson(json) + "\n";
}

}  // namespace lumo
