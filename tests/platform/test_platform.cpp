// SPDX-License-Identifier: MIT
#include "sys/DurableFile.h"
#include "sys/PercentEncoding.h"
#include "platform/FrameWait.h"
#include "platform/ImageDecoder.h"
#include "sys/Resources.h"
#include "platform/Screenshot.h"
#include "sys/UserDirs.h"
#include "sys/Utf8.h"
#include "support/OffscreenGL.h"
#include "support/TestFolders.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <sys/time.h>
#include <string>
#include <thread>
#include <algorithm>
#include <cstdio>

TEST(OffscreenGL, ClearsAndReadsBackThroughLlvmpipe)
{
    OffscreenGL gl(64, 32);
    ASSERT_TRUE(gl.IsValid());
    glViewport(0, 0, 64, 32);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Resources, RejectsNamesThatLeaveTheFolder)
{
    SetDataDirOverride("/tmp");
    EXPECT_EQ(FindResource("../etc/passwd", "Images"), "");
    EXPECT_EQ(FindResource("..", "Images"), "");
    EXPECT_EQ(FindResource("", "Images"), "");
    EXPECT_EQ(FindResource("no-such-file.jpg", "Images"), "");
    SetDataDirOverride("");
}

TEST(Resources, AMissingDataFolderIsSaidOnce)
{
    testing::internal::CaptureStderr();
    UseDataDir("/tmp/vortlane-no-such-data-folder");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "Data folder /tmp/vortlane-no-such-data-folder does not exist: images, sounds and music will be "
                   "missing\n");
    testing::internal::CaptureStderr();
    UseDataDir("/tmp");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SetDataDirOverride("");
}

// The wait after a frame is bounded by the frame time whatever the clock
// does, and a signal ends it, so SIGTERM is never held up by a sleep.
TEST(FrameWait, StaysWithinOneFrameAndEndsOnASignal)
{
    using namespace std::chrono;
    const microseconds frame(1000);
    const steady_clock::time_point start = steady_clock::now();
    struct Case {
        steady_clock::duration sinceStart;
        microseconds wait;
    } cases[] = {
        {microseconds(0), frame},
        {microseconds(300), microseconds(700)},
        {microseconds(1000), microseconds(0)},
        {seconds(5), microseconds(0)},
        {-hours(1), frame}, // the clock went back an hour after the frame began
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameWaitTime(start, start + c.sinceStart, frame).count(), c.wait.count());

    // A repeating timer signal; the first that lands in the sleep ends it
    // (without that, this test runs for an hour).
    struct sigaction action = {};
    action.sa_handler = [](int) {};
    struct sigaction saved = {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &saved), 0);
    itimerval every50ms = {{0, 50000}, {0, 50000}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every50ms, nullptr), 0);
    SleepUnlessSignalled(hours(1));
    itimerval off = {};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &saved, nullptr);
}

TEST(FrameWait, IdleMenuFramesAreSpacedByWhatTheyCost)
{
    using std::chrono::microseconds;
    const microseconds fastest(66666), slowest(250000);
    const struct {
        microseconds cpu, period;
    } cases[] = {
        {microseconds(0), fastest},                  // nothing measured yet
        {microseconds(5000), fastest},               // cheap frames keep the top rate
        {microseconds(22000), microseconds(110000)}, // a fifth of a core
        {microseconds(59000), microseconds(250000)}, // dearer still: the slowest rate
        {microseconds(-1000), fastest},              // a clock that went back
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdleFramePeriod(c.cpu, fastest, slowest).count(), c.period.count()) << c.cpu.count();
}

TEST(UserDirs, IgnoresEmptyOrRelativeXdgConfigHome)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    std::string restore = saved ? saved : "";
    const std::string restoreHome = std::getenv("HOME");
    setenv("HOME", "/home/player", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(ConfigDir(), "/cfg/vortlane");
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(ConfigDir(), "/home/player/.config/vortlane");
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    EXPECT_EQ(ConfigDir(), "/home/player/.config/vortlane");
    setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    setenv("HOME", restoreHome.c_str(), 1);
}

TEST(Utf8, DecodesShortestFormsOnlyAndRoundTripsKeyCharacters)
{
    struct Case {
        const char* bytes;
        int length; // 0: rejected
        unsigned codePoint;
    };
    const Case cases[] = {
        {"A", 1, 'A'},
        {"\xC3\xA9", 2, 0xE9},
        {"\xEF\x9C\x80", 3, 0xF700},
        {"\xF0\x9F\x9A\x80", 4, 0x1F680},
        {"\xC0\xAF", 0, 0},         // overlong '/'
        {"\xE0\x80\xAF", 0, 0},     // overlong '/'
        {"\xC3", 0, 0},             // cut short by the NUL
        {"\x80", 0, 0},             // a continuation byte alone
        {"\xF8\x88\x80\x80", 0, 0}, // five-byte lead
    };
    for (const Case& c : cases) {
        unsigned codePoint = 0;
        EXPECT_EQ(DecodeUtf8(reinterpret_cast<const unsigned char*>(c.bytes), &codePoint), c.length) << c.bytes;
        if (c.length > 0) {
            EXPECT_EQ(codePoint, c.codePoint);
        }
    }
    // Every 16-bit key character, lone surrogates included, reads back as itself.
    for (unsigned code : {0x01u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD800u, 0xDFFFu, 0xF746u, 0xFFFFu}) {
        std::string text;
        AppendUtf8(text, code);
        unsigned back = 0;
        EXPECT_EQ(DecodeUtf8(reinterpret_cast<const unsigned char*>(text.c_str()), &back), int(text.size()));
        EXPECT_EQ(back, code);
    }
    unsigned short units[2] = {};
    ASSERT_EQ(ToUtf16Units(0x1F680, units), 2);
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE80);
    EXPECT_EQ(CountUtf8Characters("a\xC3\xA9\xF0\x9F\x9A\x80"), 3);
}

// What the client puts in a request's path and the board in its links:
// anything that could end the segment, start a query or climb out of it
// goes encoded, whatever the locale.
TEST(PercentEncoded, LeavesOnlyUnreservedBytesAsTheyAre)
{
    const struct {
        std::string text, encoded;
    } cases[] = {
        {"0000-002T", "0000-002T"},
        {"Az09-._~", "Az09-._~"},
        {"a b/c?d&e=f#g%h+", "a%20b%2Fc%3Fd%26e%3Df%23g%25h%2B"},
        {"..", ".."},
        {"../x", "..%2Fx"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {std::string("a\0b\r\n", 5), "a%00b%0D%0A"},
        {"<\"'>", "%3C%22%27%3E"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentEncoded(c.text), c.encoded) << c.text;
}

TEST(UserDirs, PicturesFolderComesFromTheUserDirsFile)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p/Bilder"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/data/shots\"\n", "/data/shots"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/p/B"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p"},
        // Nothing else is expanded, and a path must be absolute.
        {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEDIR/x\"\n", ""},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/unterminated\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturesDirFromUserDirs(c.text, "/home/p"), c.expected) << c.text;
}

TEST(Screenshot, WritesANewPngAndNeverOverwrites)
{
    TempFolder folder("shot");
    ASSERT_FALSE(folder.Path().empty());
    const std::string& dir = folder.Path();
    EXPECT_TRUE(MakeDirs(dir + "/a/b/Vortlane"));
    EXPECT_TRUE(MakeDirs(dir + "/a/b/Vortlane")) << "an existing folder is fine";

    // 3 x 2 pixels: red, green, blue over white, black, grey.
    const unsigned char rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    const std::string path = dir + "/a/b/Vortlane/shot.png";
    ASSERT_TRUE(WritePngFile(path, 3, 2, rgb));
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::unique_ptr<ImageDecoder> pdecoder(ImageDecoder::Open(bytes.data(), bytes.size()));
    ASSERT_NE(pdecoder, nullptr);
    EXPECT_EQ(pdecoder->Width(), 3);
    EXPECT_EQ(pdecoder->Height(), 2);
    unsigned char bgra[3 * 2 * 4] = {};
    ASSERT_TRUE(pdecoder->Draw(bgra, 3, 2, false));
    EXPECT_EQ(bgra[2], 255) << "top-left red";
    EXPECT_EQ(bgra[4 * 2 + 0], 255) << "top-right blue";
    EXPECT_EQ(bgra[4 * 5 + 1], 128) << "bottom-right grey";

    EXPECT_FALSE(WritePngFile(path, 3, 2, rgb)) << "the file exists";
    const std::string link = dir + "/link.png";
    ASSERT_EQ(symlink((dir + "/target").c_str(), link.c_str()), 0);
    EXPECT_FALSE(WritePngFile(link, 3, 2, rgb)) << "not through a link";
    struct stat info;
    EXPECT_NE(lstat((dir + "/target").c_str(), &info), 0);
    EXPECT_FALSE(WritePngFile(dir + "/empty.png", 0, 2, rgb));
}

// F12: the frame is read at once and saved by a worker under its final name
// only when complete; a dead writer's leftover is cleared, a live one's kept.
TEST(Screenshot, SavedByTheWorkerUnderItsNameOnlyWhenComplete)
{
    // The pictures folder is this test run's own.
    const std::string shots = PicturesDir() + "/Vortlane";
    ASSERT_TRUE(MakeDirs(shots));
    std::ofstream(shots + "/vortlane-old.png.tmp-AbCdEf") << "cut off"; // its writer died

    OffscreenGL gl(64, 48);
    ASSERT_TRUE(gl.IsValid());
    glViewport(0, 0, 64, 48);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(SaveScreenshot(64, 48));
    const std::string path = WaitForScreenshots();
    ASSERT_FALSE(path.empty());
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::unique_ptr<ImageDecoder> pdecoder(ImageDecoder::Open(bytes.data(), bytes.size()));
    ASSERT_NE(pdecoder, nullptr);
    EXPECT_EQ(pdecoder->Width(), 64);
    EXPECT_EQ(pdecoder->Height(), 48);
    std::vector<unsigned char> bgra(64 * 48 * 4);
    ASSERT_TRUE(pdecoder->Draw(bgra.data(), 64, 48, false));
    EXPECT_EQ(bgra[0], 255) << "blue";
    EXPECT_EQ(bgra[2], 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{path.substr(path.rfind('/') + 1)}) << "no temporary file is left";
    FinishScreenshots();
}

// A window beyond 4K is shrunk by a whole factor as it is read, each pixel
// the mean of its block.
TEST(Screenshot, AFrameLargerThan4KIsShrunkAsItIsRead)
{
    const int width = 4000, height = 2200; // 8.8 million pixels: halved
    OffscreenGL gl(width, height);
    ASSERT_TRUE(gl.IsValid());
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The top half white, so a flipped or unaveraged read shows.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, height / 2, width, height / 2);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ScreenshotPixels shot;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ReadScreenshotPixels(width, height, &shot));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("2000 x 1100"), std::string::npos) << log;
    ASSERT_EQ(shot.width, 2000);
    ASSERT_EQ(shot.height, 1100);
    EXPECT_LE(int64_t(shot.width) * shot.height, kMaxScreenshotPixels);
    EXPECT_EQ(shot.rgb[0], 255) << "the top row is white";
    EXPECT_EQ(shot.rgb[(size_t(1099) * 2000) * 3], 0) << "the bottom row is black";
}

// A file made as it is written (a screenshot's PNG): pieces of every size
// arrive whole and in order under the first free name with the permissions
// the umask gives, and one given up midway leaves nothing behind.
TEST(NewFileStreamed, PiecesArriveWholeAndAGivenUpFileLeavesNothing)
{
    TempFolder folder("streamed");
    const std::vector<std::string> paths = {folder / "a.png", folder / "a-2.png"};
    std::ofstream(paths[0]) << "taken";
    std::string expected;
    const FileContent pieces = [&expected](const FilePiecePut& put) {
        for (size_t size : {size_t(1), size_t(7), size_t(70000), size_t(3), size_t(65536), size_t(200000)}) {
            const std::string piece(size, char('a' + expected.size() % 26));
            expected += piece;
            if (!put(piece.data(), piece.size()))
                return false;
        }
        return true;
    };
    const mode_t umaskBefore = umask(027);
    ASSERT_EQ(WriteNewFileAtomically(folder.Path(), paths, pieces), paths[1]);
    umask(umaskBefore);
    std::ifstream in(paths[1], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), expected);
    struct stat info;
    ASSERT_EQ(stat(paths[1].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the permissions the user's umask gives";

    const FileContent givesUp = [](const FilePiecePut& put) { return put("half", 4) && false; };
    errno = 0;
    EXPECT_EQ(WriteNewFileAtomically(folder.Path(), {folder / "b.png"}, givesUp), "");
    EXPECT_EQ(errno, EINVAL);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a-2.png", "a.png"}));
}

// What `--out FILE` finds at FILE: a device or FIFO is written into and
// stays what it is (as root too: /dev/null is never replaced), standard
// output takes the text, a link to a file writes through to it with its mode
// kept and stays a link, and a folder or a link to one is refused.
TEST(CommandOutput, WritesIntoWhatIsThereAndReplacesOnlyRegularFiles)
{
    TempFolder folder("command-output");
    const std::string text = "vortlane-replay 1\n";
    const std::string file = folder / "kept.vlreplay";
    std::ofstream(file) << "old";
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(symlink(file.c_str(), (folder / "link").c_str()), 0);
    ASSERT_EQ(symlink(folder.Path().c_str(), (folder / "link-to-folder").c_str()), 0);
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    auto readAll = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    struct stat null;
    ASSERT_EQ(stat("/dev/null", &null), 0);

    struct Case {
        std::string path;
        const char* refusal; // null when written
    };
    const Case cases[] = {
        {"/dev/null", nullptr},
        {folder / "fifo", nullptr},
        {"-", nullptr},
        {folder / "link", nullptr},
        {folder / "new.vlreplay", nullptr},
        {folder / "link-to-folder", "a symbolic link to a folder"},
        {folder.Path(), "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string read;
        std::thread reader;
        int savedStdout = -1, pipeEnds[2] = {-1, -1};
        if (c.path == folder / "fifo") {
            reader = std::thread([&] { read = readAll(c.path); });
        } else if (c.path == "-") {
            ASSERT_EQ(pipe(pipeEnds), 0);
            std::fflush(stdout);
            savedStdout = dup(STDOUT_FILENO);
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[1]);
        }
        std::string why;
        const bool fWritten = WriteCommandOutput(c.path, text, &why);
        if (reader.joinable())
            reader.join();
        if (savedStdout >= 0) {
            dup2(savedStdout, STDOUT_FILENO);
            close(savedStdout);
            char buffer[256];
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            read.assign(buffer, size_t(std::max<ssize_t>(got, 0)));
            close(pipeEnds[0]);
        }
        if (c.refusal) {
            EXPECT_FALSE(fWritten);
            EXPECT_EQ(why, c.refusal);
            continue;
        }
        EXPECT_TRUE(fWritten) << why;
        if (c.path == folder / "fifo" || c.path == "-") {
            EXPECT_EQ(read, text);
        }
    }
    struct stat info;
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode) && info.st_rdev == null.st_rdev && info.st_ino == null.st_ino);
    ASSERT_EQ(lstat((folder / "fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(lstat((folder / "link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays";
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the file's mode is kept";
    EXPECT_EQ(readAll(file), text);
    EXPECT_EQ(readAll(folder / "new.vlreplay"), text);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}
