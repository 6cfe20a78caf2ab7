// SPDX-License-Identifier: MIT
#include "platform/Screenshot.h"

#include "sys/DurableFile.h"
#include "sys/Log.h"
#include "platform/PngEncoder.h"
#include "sys/UserDirs.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <pthread.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Enough for several shots within one second.
constexpr int kMaxNameTries = 100;

// Encoded straight into a new file that gets the first free name of paths
// only when complete, so a crash never leaves a cut-off picture under a
// shot's name and an existing file or link is never replaced. The path
// used, or "" with errno set (EEXIST when every name was taken).
std::string WriteNewPng(const std::vector<std::string>& paths, int width, int height, const unsigned char* rgb)
{
    if (width <= 0 || height <= 0 || !rgb || paths.empty()) {
        errno = EINVAL;
        return "";
    }
    const PngPixels pixels{width, height, 3, rgb};
    const FileContent encode = [&pixels](const FilePiecePut& put) {
        return EncodePng(pixels, false,
                         [&put](const unsigned char* bytes, size_t length) { return put(bytes, length); });
    };
    return WriteNewFileAtomically(FolderOfPath(paths[0]), paths, encode);
}

// Whole-number downscaling that brings width x height within the cap.
int ShrinkFactor(int width, int height)
{
    // A 7680 x 4320 window has 33177600 pixels, over the cap of 8294400; factor 2 gives 3840 x
    // 2160, exactly the cap, and the loop ends. The products are 64-bit so that large sizes do not
    // overflow an int.
    int factor = 1;
    while (int64_t(width / factor) * int64_t(height / factor) > kMaxScreenshotPixels)
        ++factor;
    return factor;
}

// Written by the saving thread, read by the game's.
std::atomic<int> s_cSaved{0};

// Saves one shot under a new name in the pictures folder; its path or "".
std::string SaveShot(const ScreenshotPixels& shot)
{
    const std::string folder = PicturesDir() + "/Vortlane";
    if (!MakeDirs(folder)) {
        LogLine("Unable to create the screenshot folder %s", folder.c_str());
        return "";
    }
    static bool s_fCleaned = false;
    if (!s_fCleaned) {
        RemoveStaleTempFiles(folder, ".png");
        s_fCleaned = true;
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::vector<std::string> paths;
    for (int i = 1; i <= kMaxNameTries; ++i) {
        std::string path = folder + "/vortlane-" + stamp;
        if (i > 1)
            path += "-" + std::to_string(i);
        paths.push_back(path + ".png");
    }
    std::string path = WriteNewPng(paths, shot.width, shot.height, shot.rgb.data());
    if (!path.empty()) {
        LogLine("Screenshot saved: %s", path.c_str());
        ++s_cSaved;
    } else if (errno == EEXIST) {
        LogLine("Unable to find a free name for the screenshot in %s", folder.c_str());
    } else {
        LogLine("Unable to write the screenshot %s: %s", paths[0].c_str(), std::strerror(errno));
    }
    return path;
}

// The one worker that encodes and writes shots, in the order taken.
class ShotWorker {
public:
    // A std::thread destroyed while still joinable would terminate the process.
    ~ShotWorker() { Finish(); }

    bool Take(ScreenshotPixels shot)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The shot being written has already left the queue, so up to five can be in memory: four
        // queued and one in work.
        if (m_queue.size() >= kMaxQueuedShots)
            return false;
        m_queue.push_back(std::move(shot));
        ++m_cWaiting;
        // The thread starts with the first shot, and again with the first one after Finish has
        // joined it.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Work(); });
        m_wake.notify_one();
        return true;
    }

    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Waits on the count and not on an empty queue, since the queue is already empty while the
        // last shot is being written.
        m_done.wait(lock, [this] { return m_cWaiting == 0; });
    }

    void Finish()
    {
        {
            // The flag is set under the lock so that the worker cannot miss it between testing its
            // condition and going to sleep.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_fStop = true;
        }
        m_wake.notify_one();
        // Joined without the lock, which the worker needs to finish its remaining shots.
        if (m_thread.joinable())
            m_thread.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        // Lets a later Take start a worker that does not stop at once.
        m_fStop = false;
    }

    std::string LastPath()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastPath;
    }

private:
    void Work()
    {
        // Quit signals go to the frame loop, whose sleep they must cut short.
        sigset_t quitSignals;
        sigemptyset(&quitSignals);
        sigaddset(&quitSignals, SIGINT);
        sigaddset(&quitSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // A stop request alone does not end the loop; queued shots are saved first.
            m_wake.wait(lock, [this] { return m_fStop || !m_queue.empty(); });
            if (m_queue.empty())
                return; // asked to stop, and nothing left
            ScreenshotPixels shot = std::move(m_queue.front());
            m_queue.pop_front();
            // Encoding and disk writes run unlocked, so Take on the frame's thread does not wait
            // for them.
            lock.unlock();
            const std::string path = SaveShot(shot);
            lock.lock();
            // Stored before the count drops, under the same lock, so whoever Wait releases finds
            // this path. A failed shot leaves it empty.
            m_lastPath = path;
            --m_cWaiting;
            m_done.notify_all();
        }
    }

    static constexpr size_t kMaxQueuedShots = 4;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<ScreenshotPixels> m_queue;
    // Shots queued plus the one being written.
    int m_cWaiting = 0;
    bool m_fStop = false;
    std::string m_lastPath;
    std::thread m_thread;
};

// Made at first use; its destructor at exit saves what is still queued.
ShotWorker& Worker()
{
    static ShotWorker s_worker;
    return s_worker;
}

} // namespace

bool WritePngFile(const std::string& path, int width, int height, const unsigned char* rgb)
{
    if (!WriteNewPng({path}, width, height, rgb).empty())
        return true;
    if (errno != EEXIST)
        LogLine("Unable to write the screenshot %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

bool ReadScreenshotPixels(int width, int height, ScreenshotPixels* pshot)
{
    if (width <= 0 || height <= 0)
        return false;
    const int factor = ShrinkFactor(width, height);
    ScreenshotPixels shot;
    shot.width = width / factor;
    shot.height = height / factor;
    const size_t rowBytes = size_t(shot.width) * 3;
    shot.rgb.resize(rowBytes * size_t(shot.height));
    // By default GL pads rows to 4 bytes: a row 5 pixels wide would take 16 bytes instead of 15,
    // and the buffers here have no room for padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    if (factor == 1) {
        std::vector<unsigned char> pixels(shot.rgb.size());
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        // GL counts rows from the bottom, PNG from the top.
        for (int y = 0; y < height; ++y)
            std::memcpy(&shot.rgb[size_t(y) * rowBytes], &pixels[size_t(height - 1 - y) * rowBytes], rowBytes);
    } else {
        LogLine("Screenshot: the window (%d x %d) is larger than 4K; the shot is saved at %d x %d", width, height,
                shot.width, shot.height);
        // A band of source rows at a time, so a huge window never needs
        // its whole frame in memory.
        std::vector<unsigned char> band(size_t(width) * 3 * size_t(factor));
        std::vector<unsigned> sums(size_t(shot.width) * 3);
        const unsigned area = unsigned(factor) * unsigned(factor);
        for (int row = 0; row < shot.height; ++row) {
            // The bands run from the top of the picture down. With height 4321 and factor 2, row 0
            // reads from y 4319 and the last row, 2159, from y 1; the odd line at the bottom is
            // left out.
            glReadPixels(0, height - (row + 1) * factor, width, factor, GL_RGB, GL_UNSIGNED_BYTE, band.data());
            std::fill(sums.begin(), sums.end(), 0u);
            // Adds up each factor x factor block per colour channel. Columns beyond shot.width *
            // factor are left out.
            for (int j = 0; j < factor; ++j)
                for (int x = 0; x < shot.width * factor; ++x)
                    for (int c = 0; c < 3; ++c)
                        sums[size_t(x / factor) * 3 + size_t(c)] +=
                            band[(size_t(j) * size_t(width) + size_t(x)) * 3 + size_t(c)];
            // Half the area is added to round to nearest: at factor 2 a sum of 6 gives (6 + 2) / 4
            // = 2.
            for (size_t i = 0; i < sums.size(); ++i)
                shot.rgb[size_t(row) * rowBytes + i] = (unsigned char)((sums[i] + area / 2) / area);
        }
    }
    *pshot = std::move(shot);
    return true;
}

bool SaveScreenshot(int width, int height)
{
    ScreenshotPixels shot;
    if (!ReadScreenshotPixels(width, height, &shot))
        return false;
    // The pixels are moved, not copied, into the queue.
    if (!Worker().Take(std::move(shot))) {
        LogLine("Screenshot: still saving the earlier shots; this one is dropped");
        return false;
    }
    return true;
}

std::string WaitForScreenshots()
{
    Worker().Wait();
    return Worker().LastPath();
}

void FinishScreenshots() { Worker().Finish(); }

int CountScreenshotsSaved() { return s_cSaved.load(); }
