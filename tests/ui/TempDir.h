/*
 * Ties a directory on disk to the life of one object: tests put files in and read them back byte
 * for byte, and the tree goes when the object does. The static helpers take full paths, so they
 * work on a file in any directory.
 */
#pragma once
// A fresh directory under the system's temporary folder, removed with its content at the end.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace lumo::test {

class TempDir {
  public:
    TempDir() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("lumo-ui-" + std::to_string(seed()) + std::to_string(seed()));
        // An existing directory is accepted here without error, so only the random numbers keep
        // two runs apart.
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code a failed removal does not throw, which in a destructor would end the
        // program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream out;
        // A missing file gives an empty string, just as an empty one does.
        out << in.rdbuf();
        return out.str();
    }
    static void write(const std::filesystem::path& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
    }
    /// Names of the entries in the directory.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        // The iterator's order is unspecified; sorting makes two listings comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace lumo::test
