// The game in a real X11 window, as a player meets it: an X server (Xvfb), SDL's X11 driver,
// pointer events from outside the process (xdotool), the picture on the X display (xwd) against
// the game's own, a resize, and closing the window the way a window manager's close button does.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/formats/Json.h"
#include "engine/formats/JsonReaders.h"
#include "support/DrivenGame.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using lumo::test::DrivenGame;

namespace {

bool onPath(const char* program) {
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs argv to its end with `env` added; its exit code, or -1.
int run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An X server of its own on a free display number, ended with the test.
class XServer {
  public:
    XServer() {
        for (int n = 90; n < 130 && pid_ < 0; ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            display_ = ":" + std::to_string(n);
            pid_ = ::fork();
            if (pid_ == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGTERM);
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
                ::execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1200x2000x24",
                         "-nolisten", "tcp", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            for (int i = 0; i < 100 && !connection_; ++i) {
                std::this_thread::sleep_for(50ms);
                connection_ = XOpenDisplay(display_.c_str());
            }
            if (!connection_) {
                ::kill(pid_, SIGTERM);
                ::waitpid(pid_, nullptr, 0);
                pid_ = -1;
            }
        }
    }
    ~XServer() {
        if (connection_) XCloseDisplay(connection_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool up() const { return connection_ != nullptr; }
    const std::string& display() const { return display_; }
    Display* connection() const { return connection_; }

  private:
    std::string display_;
    pid_t pid_ = -1;
    Display* connection_ = nullptr;
};

// The game's top-level window on the display, found by its title.
Window findWindow(Display* x, const char* title) {
    Window root = DefaultRootWindow(x), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(x, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(x, children[i], &name) && name) {
                if (std::string(name) == title) found = children[i];
                XFree(name);
            }
        }
        if (children) XFree(children);
    }
    return found;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB
    std::uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * w + x]; }
};

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

int shiftOf(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1u)) mask >>= 1, ++s;
    return s;
}

// An X window dump (xwd) of a 24-bit TrueColor display: header fields are big-endian, pixels
// are 32-bit words in the dump's own byte order, split by the colour masks.
std::optional<Picture> readXwd(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
    if (d.size() < 100) return std::nullopt;
    auto field = [&](int i) { return be32(&d[static_cast<size_t>(i) * 4]); };
    const std::uint32_t headerSize = field(0), width = field(4), height = field(5);
    const std::uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const std::uint32_t red = field(14), green = field(15), blue = field(16), colours = field(19);
    if (bitsPerPixel != 32) return std::nullopt;
    const size_t start = headerSize + static_cast<size_t>(colours) * 12;
    if (d.size() < start + static_cast<size_t>(bytesPerLine) * height) return std::nullopt;
    Picture p;
    p.w = static_cast<int>(width);
    p.h = static_cast<int>(height);
    p.rgb.resize(static_cast<size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* q = &d[start + y * bytesPerLine + x * 4];
            const std::uint32_t v = byteOrder ? be32(q)
                                              : (std::uint32_t(q[3]) << 24) |
                                                    (std::uint32_t(q[2]) << 16) |
                                                    (std::uint32_t(q[1]) << 8) | q[0];
            const std::uint32_t r = (v & red) >> shiftOf(red), g = (v & green) >> shiftOf(green),
                                b = (v & blue) >> shiftOf(blue);
            p.rgb[static_cast<size_t>(y) * width + x] = (r << 16) | (g << 8) | b;
        }
    return p;
}

std::optional<Picture> readPng(const fs::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    Picture p;
    p.w = s->w;
    p.h = s->h;
    p.rgb.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            p.rgb[static_cast<size_t>(y) * s->w + x] =
                static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff;
    SDL_FreeSurface(s);
    return p;
}

// The share of pixels whose colour differs by more than a rounding step in some channel.
double differingShare(const Picture& a, const Picture& b) {
    long differing = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const std::uint32_t p = a.at(x, y), q = b.at(x, y);
            for (int shift : {0, 8, 16})
                if (std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)) > 8) {
                    ++differing;
                    break;
                }
        }
    return static_cast<double>(differing) / (static_cast<double>(a.w) * a.h);
}

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            ASSERT_TRUE(onPath(tool))
                << tool << " is missing (scripts/install-deps.sh installs it)";
        char pattern[] = "/tmp/lumo-window-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Compares what the X display shows of the window with the game's own last frame.
    void expectDisplayShowsTheGame(DrivenGame& game, Window window, int w, int h,
                                   const char* what) {
        SCOPED_TRACE(what);
        const fs::path own = dir / (std::string(what) + ".png");
        const fs::path shown = dir / (std::string(what) + ".xwd");
        // Still frames: nothing on the board moves between the two pictures.
        ASSERT_TRUE(game.command("frames 30"));
        ASSERT_TRUE(game.command("screenshot " + own.string()));
        ASSERT_EQ(run({"xwd", "-silent", "-id", std::to_string(window), "-out", shown.string()},
                      {"DISPLAY=" + x.display()}),
                  0);
        const auto a = readPng(own), b = readXwd(shown);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->w, w);
        ASSERT_EQ(a->h, h);
        ASSERT_EQ(b->w, w);
        ASSERT_EQ(b->h, h);
        const double share = differingShare(*a, *b);
        std::printf("%s: %.4f of the pixels differ\n", what, share);
        EXPECT_LT(share, 0.02);
    }

    fs::path dir;
    XServer x;
};

TEST_F(RealWindow, GuideIsWonWithRealPointerEventsThenResizedAndClosed) {
    ASSERT_TRUE(x.up()) << "no X server came up";
    DrivenGame game(
        {"--data-dir", (dir / "data").string(), "--now", "2026-05-04T09:00:00", "--window-width",
         "540", "--window-height", "960", "--no-vsync"},
        {{"DISPLAY", x.display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_GT(game.pid(), 0);
    ASSERT_TRUE(game.command("frames 30"));
    Window window = 0;
    for (int i = 0; i < 100 && !window; ++i, std::this_thread::sleep_for(50ms))
        window = findWindow(x.connection(), "Lumo");
    ASSERT_NE(window, 0u) << "no window titled Lumo";

    // The board's rectangle in canvas units (1080 x 1920, origin at the centre, y up).
    const auto dump = game.command("dump");
    ASSERT_TRUE(dump);
    std::optional<engine::Json> board;
    for (const auto& o : (*dump)["objects"])
        if (o.value("id", "") == "Game/Screens/game/Board") board = o["rect"];
    ASSERT_TRUE(board);
    const double bx = (*board)["x"].get<double>(), by = (*board)["y"].get<double>();
    const double bw = (*board)["w"].get<double>(), bh = (*board)["h"].get<double>();
    const int rows = 4, cols = 4;  // the guide: each row is one line, left to right
    const double scale = 540.0 / 1080.0;
    auto pixel = [&](int r, int c) {
        const double cx = bx + (c + 0.5) * bw / cols, cy = by + bh - (r + 0.5) * bh / rows;
        return std::pair<int, int>{static_cast<int>(std::lround((cx + 540.0) * scale)),
                                   static_cast<int>(std::lround((960.0 - cy) * scale))};
    };
    const std::string w = std::to_string(window);
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> drag = {"xdotool"};
        for (int c = 0; c < cols; ++c) {
            const auto [px, py] = pixel(r, c);
            for (const std::string& a : {std::string("mousemove"), std::string("--window"), w,
                                         std::to_string(px), std::to_string(py)})
                drag.push_back(a);
            if (c == 0) drag.insert(drag.end(), {"mousedown", "1"});
            drag.insert(drag.end(), {"sleep", "0.1"});
        }
        drag.insert(drag.end(), {"mouseup", "1", "sleep", "0.1"});
        ASSERT_EQ(run(drag, {"DISPLAY=" + x.display()}), 0);
        ASSERT_TRUE(game.command("wait 1"));  // the guide moves on to the next row
    }
    const auto boardState = game.command("board state");
    ASSERT_TRUE(boardState);
    EXPECT_TRUE((*boardState).value("complete", false)) << engine::toCompactJson(*boardState);

    expectDisplayShowsTheGame(game, window, 540, 960, "won");

    // A resize to the canvas's own size: the game draws the new size, and the display shows it.
    // Moved to the corner first: xwd only sees what lies on the screen.
    ASSERT_EQ(run({"xdotool", "windowmove", w, "0", "0", "windowsize", w, "1080", "1920"},
                  {"DISPLAY=" + x.display()}),
              0);
    expectDisplayShowsTheGame(game, window, 1080, 1920, "resized");

    // The close button of a window manager: WM_DELETE_WINDOW. The game saves and exits 0.
    Display* d = x.connection();
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &close);
    XFlush(d);
    const auto code = game.waitExit(20s);
    ASSERT_TRUE(code) << "the game did not end after its window was closed";
    EXPECT_EQ(*code, 0);
    std::ifstream save(dir / "data" / "save.json");
    std::stringstream text;
    text << save.rdbuf();
    // The won guide is in the save.
    EXPECT_NE(text.str().find(R"("last_completed":[{"pack_id":"guide")"), std::string::npos)
        << text.str();
}

}  // namespace
