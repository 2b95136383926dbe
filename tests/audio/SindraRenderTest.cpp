// Every synthesised effect rendered through the real mixer on the headless
// sound device: each run of records goes into its slot, plays once, and the
// mixed output is written as a WAV file below the scratch folder and measured.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Headless.h"
#include "Sindra.h"
#include "SindraRuns.h"
#include "Sound.h"

namespace
{

void PutLE(std::vector<unsigned char> &bytes, uint32_t value, int width)
{
	for (int i = 0; i < width; ++i)
		bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// 16-bit PCM, interleaved stereo.
bool WriteWav(const std::string &path, const std::vector<short> &samples, unsigned long rate)
{
	const uint32_t data_size = static_cast<uint32_t>(samples.size() * 2);
	std::vector<unsigned char> bytes = {'R', 'I', 'F', 'F'};
	PutLE(bytes, 36 + data_size, 4);
	bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
	PutLE(bytes, 16, 4);
	PutLE(bytes, 1, 2); // PCM
	PutLE(bytes, 2, 2); // channels
	PutLE(bytes, static_cast<uint32_t>(rate), 4);
	PutLE(bytes, static_cast<uint32_t>(rate * 4), 4); // bytes a second
	PutLE(bytes, 4, 2);                               // bytes a frame
	PutLE(bytes, 16, 2);                              // bits a sample
	bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
	PutLE(bytes, data_size, 4);
	for (short s : samples)
		PutLE(bytes, static_cast<uint16_t>(s), 2);

	FILE *file = fopen(path.c_str(), "wb");
	if (file == nullptr)
		return false;
	const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
	return fclose(file) == 0 && written;
}

double Dbfs(double level)
{
	return level > 0 ? 20.0 * std::log10(level / 32768.0) : -INFINITY;
}

// One sound at unity gain reaches at most 127 x 256 = 32512 and at least
// -128 x 256; a sample that far out sat on an 8-bit rail, clamped when its
// records were mixed.
constexpr int kRail = 127 * 256;

struct Levels
{
	int peak = 0;
	double rms = 0;
	size_t at_rails = 0;
};

Levels Measure(const std::vector<short> &samples)
{
	Levels levels;
	double sum = 0;
	for (short s : samples)
	{
		const int magnitude = std::abs(static_cast<int>(s));
		levels.peak = std::max(levels.peak, magnitude);
		if (magnitude >= kRail)
			++levels.at_rails;
		sum += static_cast<double>(s) * s;
	}
	levels.rms = samples.empty() ? 0 : std::sqrt(sum / samples.size());
	return levels;
}

// The parameter is the call's index in the start-up order.
class SindraRender : public testing::TestWithParam<size_t>
{
protected:
	static void SetUpTestSuite()
	{
		headless::SetEcho(false);
		audio = InitDirectSound();
		device_opens = headless::Sound().init_calls;
	}

	static bool audio;
	static int device_opens;
};

bool SindraRender::audio = false;
int SindraRender::device_opens = 0;

TEST_P(SindraRender, MixesToAnAudibleUnclippedWav)
{
	// The audio start-up opens the sound device once, and it opens.
	ASSERT_EQ(device_opens, 1);
	ASSERT_TRUE(audio);

	const size_t call = GetParam();
	const sindra_runs::Run &run = sindra_runs::kRuns[call];
	int length = 0;
	for (int i = 0; i < run.count; ++i)
		length = std::max(length, gSnpTable[run.first + i].sample_count);

	ASSERT_EQ(MakeSindraObject(&gSnpTable[run.first], run.count, run.slot), length);
	ASSERT_NE(lpSECONDARYBUFFER[run.slot], nullptr);

	PlaySoundObject(run.slot, SOUND_PLAY_ONCE);
	const unsigned long rate = headless::Sound().rate;
	const unsigned long frames = static_cast<unsigned long>(length) * rate / 22050 + 64;
	const std::vector<short> samples = headless::PullAudio(frames);
	PlaySoundObject(run.slot, SOUND_STOP);
	ASSERT_EQ(samples.size(), frames * 2);

	const std::filesystem::path folder = std::filesystem::path(headless::ScratchDirectory()) / "synth-wav";
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	char name[64];
	snprintf(name, sizeof name, "slot_%03d_call_%02zu.wav", run.slot, call + 1);
	EXPECT_TRUE(WriteWav((folder / name).string(), samples, rate)) << (folder / name).string();

	const Levels levels = Measure(samples);
	const double rails_percent = 100.0 * levels.at_rails / samples.size();
	char report[160];
	snprintf(report, sizeof report, "slot %3d %-17s %6d samples  peak %6.1f dBFS  RMS %6.1f dBFS  %.2f %% at the rails",
		run.slot, run.name, length, Dbfs(levels.peak), Dbfs(levels.rms), rails_percent);
	printf("%s\n", report);
	RecordProperty("levels", report);

	if (run.slot == sindra_runs::kSilentSlot)
	{
		EXPECT_EQ(levels.peak, 0);
		return;
	}
	EXPECT_GE(levels.peak, 12 * 256) << "nearly silent";
	EXPECT_LT(rails_percent, 1.0);
}

std::vector<size_t> Calls(bool drums)
{
	std::vector<size_t> calls;
	for (size_t i = 0; i < std::size(sindra_runs::kRuns); ++i)
	{
		const int slot = sindra_runs::kRuns[i].slot;
		if ((slot >= 150 && slot <= 155) == drums)
			calls.push_back(i);
	}
	return calls;
}

std::string CallName(const testing::TestParamInfo<size_t> &info)
{
	return "Call" + std::to_string(info.param + 1) + "Slot" + std::to_string(sindra_runs::kRuns[info.param].slot);
}

INSTANTIATE_TEST_SUITE_P(Effects, SindraRender, testing::ValuesIn(Calls(false)), CallName);
INSTANTIATE_TEST_SUITE_P(Drums, SindraRender, testing::ValuesIn(Calls(true)), CallName);

} // namespace
