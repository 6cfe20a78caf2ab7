// SPDX-License-Identifier: MIT
// What reaches the device: SDL's disk driver writes every period the mixer
// fills to a file, which these tests read back as 16-bit stereo frames.

#include "AudioFixtures.h"
#include "AudioTestEnv.h"

#include "audio/AudioOutput.h"
#include "audio/Mixer.h"
#include "audio/TrackPlayer.h"
#include "audio/EffectPlayer.h"
#include "support/TestFolders.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

class DiskDriver : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_pfolder = std::make_unique<TempFolder>("audio-out");
        path = *m_pfolder / "device.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    }
    void TearDown() override { m_pfolder.reset(); }

    static std::string path;

private:
    std::unique_ptr<TempFolder> m_pfolder;
};
std::string DiskDriver::path;
const auto* const s_diskDriver = ::testing::AddGlobalTestEnvironment(new DiskDriver);

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

size_t DeviceBytes()
{
    struct stat info = {};
    return stat(DiskDriver::path.c_str(), &info) == 0 ? size_t(info.st_size) : 0;
}

// Until the device has been given `seconds` of frames since byte `from`:
// the device's clock, which a busy machine slows, not the wall's.
void WaitForDeviceSeconds(size_t from, double seconds)
{
    const size_t bytes = from + size_t(seconds * kMixerRate) * 4;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (DeviceBytes() < bytes && std::chrono::steady_clock::now() < deadline)
        Wait(0.01);
}

// Until the player has ended, on the clock as above.
void WaitUntilEnded(const EffectPlayer& player)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (player.IsPlaying() && std::chrono::steady_clock::now() < deadline)
        Wait(0.01);
}

// The samples the device has been given since byte `from`, in whole frames.
std::vector<int16_t> DeviceSamplesSince(size_t from)
{
    std::ifstream in(DiskDriver::path, std::ios::binary);
    in.seekg(std::streamoff(from));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 4 * 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

double Rms(const std::vector<int16_t>& samples)
{
    double sum = 0.0;
    for (int16_t sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

// The longest run of frames quieter than `below` on the left channel.
size_t LongestQuietRun(const std::vector<int16_t>& samples, int below)
{
    size_t longest = 0, run = 0;
    for (size_t i = 0; i < samples.size(); i += 2) {
        run = std::abs(samples[i]) < below ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

class DeviceOutput : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        ASSERT_TRUE(AudioOutputReady());
    }
};

TEST_F(DeviceOutput, AnEffectPlaysWholeAtTheDeviceRateOnBothChannels)
{
    ASSERT_TRUE(fixtures::WriteAiff(Sound("Tone.AIFF"), 0.25, 660.0)); // mono at half the device's rate
    EffectPlayer tone("Tone.AIFF");
    ASSERT_TRUE(tone.Load());
    const size_t from = DeviceBytes();
    tone.Play();
    WaitUntilEnded(tone);
    WaitForDeviceSeconds(DeviceBytes(), 0.1);
    const std::vector<int16_t> out = DeviceSamplesSince(from);

    size_t first = out.size(), last = 0;
    int peak = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        EXPECT_EQ(out[i], out[i + 1]) << "frame " << i / 2;
        if (out[i] == out[i + 1] && std::abs(out[i]) >= 1000) {
            first = std::min(first, i / 2);
            last = i / 2;
        }
        peak = std::max(peak, std::abs(int(out[i])));
    }
    ASSERT_LT(first, last);
    EXPECT_NEAR(double(last - first), 0.25 * kMixerRate, 0.01 * kMixerRate);
    EXPECT_NEAR(peak, 8000, 400);
}

TEST_F(DeviceOutput, MusicLoopsWithoutAGapAtItsLevelAndStopsSilent)
{
    // 0.4 s of 440 Hz is a whole number of cycles, so the loop joins smoothly.
    ASSERT_TRUE(fixtures::WriteMp3(Music("Loop.mp3"), 0.4, 440.0));
    TrackPlayer music("Loop.mp3");
    ASSERT_TRUE(music.IsLoaded());
    music.SetVolume(1.0f);
    music.Play();
    WaitForDeviceSeconds(DeviceBytes(), 0.2);
    size_t from = DeviceBytes();
    WaitForDeviceSeconds(from, 1.0); // across two ends of the track
    const std::vector<int16_t> full = DeviceSamplesSince(from);
    ASSERT_GT(full.size(), size_t(0.8 * kMixerRate) * 2);
    EXPECT_NEAR(Rms(full), 8000.0 / std::sqrt(2.0), 500.0);
    // A dropped loop or the encoder's padding left in would be a stretch of
    // silence; the tone itself is that quiet for a sample at each crossing.
    EXPECT_LE(LongestQuietRun(full, 500), size_t(4));

    music.SetVolume(0.5f);
    WaitForDeviceSeconds(DeviceBytes(), 0.15);
    from = DeviceBytes();
    WaitForDeviceSeconds(from, 0.5);
    EXPECT_NEAR(Rms(DeviceSamplesSince(from)) / Rms(full), 0.5, 0.04);

    music.Stop();
    WaitForDeviceSeconds(DeviceBytes(), 0.15);
    from = DeviceBytes();
    WaitForDeviceSeconds(from, 0.3);
    const std::vector<int16_t> after = DeviceSamplesSince(from);
    EXPECT_FALSE(after.empty());
    EXPECT_EQ(Rms(after), 0.0);
}

} // namespace
