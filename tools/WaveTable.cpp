/*
 * Turns the recipe text into the finished table, one waveform at a time. For each recipe line,
 * BuildWaveTable checks the index, takes off a trailing peak option and lets Shape compute one
 * period in floating point. It then removes the average, lets RaiseFundamental strengthen the
 * first harmonic, and scales and rounds to signed bytes. That order matters: the energy comparison
 * needs a wave without an offset, and the scale must be measured after the last change to the
 * samples. The first bad line stops the build with a message.
 */
#include "WaveTable.h"

#include <cmath>
#include <cstdint>

#include "ToolCommon.h"

namespace
{

constexpr double kTwoPi = 6.283185307179586476925286766559;

bool Fail(std::string *error, int line, const std::string &message)
{
	*error = "line " + std::to_string(line) + ": " + message;
	return false;
}

// Keeps recipe numbers within -1000..1000. *v can be overwritten even when this returns false, so
// callers must not use it then.
bool Number(const std::string &token, double *v)
{
	return ParseNumber(token, v) && std::fabs(*v) <= 1000.0;
}

// Fills one period from its recipe, before the average is removed.
bool Shape(const std::vector<std::string> &t, int line, std::vector<double> *w, std::string *error)
{
	const std::string &kind = t[1];
	const size_t args = t.size() - 2;
	// The last sample sits at 255/256, not 1, so a looped period does not play its starting point
	// twice.
	auto phase = [](int i) { return (double)i / WAVE_LENGTH; }; // 0..1

	if (kind == "sine" && args == 0)
	{
		for (int i = 0; i < WAVE_LENGTH; ++i)
			(*w)[i] = std::sin(kTwoPi * phase(i));
		return true;
	}
	if (kind == "harmonics" && args >= 1 && args <= 64)
	{
		std::vector<double> amp;
		for (size_t k = 0; k < args; ++k)
		{
			double a;
			if (!Number(t[2 + k], &a))
				return Fail(error, line, "bad amplitude \"" + t[2 + k] + "\"");
			amp.push_back(a);
		}
		for (int i = 0; i < WAVE_LENGTH; ++i)
		{
			double v = 0;
			for (size_t k = 0; k < amp.size(); ++k)
				v += amp[k] * std::sin(kTwoPi * (double)(k + 1) * phase(i));
			(*w)[i] = v;
		}
		return true;
	}
	if (kind == "series" && args == 2)
	{
		long long n;
		if (!ParseInt(t[3], 1, 64, &n))
			return Fail(error, line, "series takes 1..64 harmonics");
		const std::string &shape = t[2];
		if (shape != "saw" && shape != "square" && shape != "triangle")
			return Fail(error, line, "series of saw, square or triangle");
		for (int i = 0; i < WAVE_LENGTH; ++i)
		{
			double v = 0;
			int used = 0;
			// Square and triangle use odd harmonics only, so 64 of them end at k = 127. The bound
			// of 128 therefore never cuts a series short, and no harmonic reaches half the sample
			// rate of a 256-sample period.
			for (int k = 1; used < n && k <= 128; ++k)
			{
				if (shape == "saw")
					v += std::sin(kTwoPi * k * phase(i)) / k;
				else if (k % 2 == 1)
				{
					// Square harmonics fall off as 1/k. Triangle harmonics fall off as 1/k² with
					// alternating signs: k = 1 is plus, 3 minus, 5 plus, from the parity of k / 2.
					if (shape == "square")
						v += std::sin(kTwoPi * k * phase(i)) / k;
					else
						v += ((k / 2) % 2 == 0 ? 1.0 : -1.0) * std::sin(kTwoPi * k * phase(i)) / (k * k);
				}
				else
					continue;
				++used;
			}
			(*w)[i] = v;
		}
		return true;
	}
	if (kind == "square" && args == 1)
	{
		double duty;
		if (!Number(t[2], &duty) || duty <= 0 || duty >= 100)
			return Fail(error, line, "duty must lie between 0 and 100");
		// A duty of 25 makes samples 0..63 high and the other 192 low.
		for (int i = 0; i < WAVE_LENGTH; ++i)
			(*w)[i] = phase(i) * 100.0 < duty ? 1.0 : -1.0;
		return true;
	}
	if ((kind == "saw" || kind == "sawdown") && args == 0)
	{
		for (int i = 0; i < WAVE_LENGTH; ++i)
		{
			double v = 2.0 * phase(i) - 1.0;
			(*w)[i] = kind == "saw" ? v : -v;
		}
		return true;
	}
	if (kind == "triangle" && args <= 1)
	{
		double peak = 50;
		if (args == 1 && (!Number(t[2], &peak) || peak <= 0 || peak >= 100))
			return Fail(error, line, "triangle peak must lie between 0 and 100");
		// p lies strictly between 0 and 1, so neither slope below divides by zero.
		const double p = peak / 100.0;
		for (int i = 0; i < WAVE_LENGTH; ++i)
		{
			// From the bottom at the period's start up to the top at p,
			// then down again, so the period joins without a step.
			double x = phase(i);
			(*w)[i] = x < p ? -1.0 + 2.0 * x / p : 1.0 - 2.0 * (x - p) / (1.0 - p);
		}
		return true;
	}
	if (kind == "fm" && args == 2)
	{
		long long ratio;
		double index;
		if (!ParseInt(t[2], 1, 16, &ratio))
			return Fail(error, line, "fm ratio must be a whole number 1..16");
		if (!Number(t[3], &index) || index < 0 || index > 20)
			return Fail(error, line, "fm index must lie in 0..20");
		// A whole-number ratio makes the modulator finish its cycles with the period, so the wave
		// joins itself when looped.
		for (int i = 0; i < WAVE_LENGTH; ++i)
			(*w)[i] = std::sin(kTwoPi * phase(i) + index * std::sin(kTwoPi * (double)ratio * phase(i)));
		return true;
	}
	if (kind == "rectified" && args == 1)
	{
		if (t[2] != "half" && t[2] != "full")
			return Fail(error, line, "rectified half or full");
		for (int i = 0; i < WAVE_LENGTH; ++i)
		{
			double s = std::sin(kTwoPi * phase(i));
			(*w)[i] = t[2] == "full" ? std::fabs(s) : (s > 0 ? s : 0);
		}
		return true;
	}
	if (kind == "drive" && args == 1)
	{
		double amount;
		if (!Number(t[2], &amount) || amount <= 0 || amount > 100)
			return Fail(error, line, "drive amount must lie in (0, 100]");
		for (int i = 0; i < WAVE_LENGTH; ++i)
			(*w)[i] = std::tanh(amount * std::sin(kTwoPi * phase(i)));
		return true;
	}
	if (kind == "noise" && args == 1)
	{
		long long seed;
		if (!ParseInt(t[2], 0, 0xFFFFFFFFLL, &seed))
			return Fail(error, line, "noise seed must be 0..4294967295");
		// Unsigned arithmetic wraps modulo 2^32 on every platform, so a seed gives the same noise
		// everywhere.
		uint32_t state = (uint32_t)seed * 2654435761u + 12345u;
		for (int i = 0; i < WAVE_LENGTH; ++i)
		{
			// The low bits of such a generator repeat after short cycles, so only the upper 24 are
			// used, mapped to -1 up to just below 1.
			state = state * 1664525u + 1013904223u;
			(*w)[i] = (double)(state >> 8) / (double)(1u << 24) * 2.0 - 1.0;
		}
		return true;
	}
	return Fail(error, line, "unknown recipe \"" + kind + "\" or wrong number of arguments");
}

// The melody voices of the higher octaves step through the waveform with
// larger strides, which folds its upper harmonics down: only a waveform whose
// fundamental carries most of its energy keeps its pitch there. Adds to the
// fundamental (in its own phase) until it holds at least half of the energy;
// true when the waveform changed.
bool RaiseFundamental(std::vector<double> *wave)
{
	const double pi = 3.14159265358979323846;
	const double n = static_cast<double>(wave->size());

	// Correlates the wave with one cosine and one sine cycle, which yields the strength and phase
	// of its first harmonic.
	double c = 0, s = 0, energy = 0;
	for (size_t i = 0; i < wave->size(); ++i)
	{
		const double a = 2 * pi * static_cast<double>(i) / n;
		c += (*wave)[i] * std::cos(a);
		s += (*wave)[i] * std::sin(a);
		energy += (*wave)[i] * (*wave)[i];
	}

	// The fundamental is amplitude * sin(a + phase); it holds amplitude^2 * n / 2.
	const double amplitude = 2 * std::sqrt(c * c + s * s) / n;
	const double fundamental = amplitude * amplitude * n / 2;
	// Harmonics over a full period are orthogonal, so their energies add up and the remainder
	// belongs to the others. This relies on the caller having removed the average, which would
	// otherwise count here.
	const double rest = energy - fundamental;
	if (fundamental >= rest)
		return false;

	// For amplitude * sin(a + phase), c is proportional to sin(phase) and s to cos(phase), hence
	// the argument order. With almost no fundamental the angle would be rounding noise, so 0 is
	// used.
	const double phase = amplitude > 1e-9 ? std::atan2(c, s) : 0.0;
	// The amplitude at which the fundamental's energy equals the rest, less what is there. With n
	// = 256, amplitude 0.5 and rest 128, the target is 1 and 0.5 is added.
	const double raise = std::sqrt(2 * rest / n) - amplitude;
	for (size_t i = 0; i < wave->size(); ++i)
		(*wave)[i] += raise * std::sin(2 * pi * static_cast<double>(i) / n + phase);
	return true;
}

} // namespace

bool BuildWaveTable(const std::string &recipes, std::vector<signed char> *table, std::string *error)
{
	// Fail in this file writes through the pointer unchecked, so a null error is pointed at a
	// local string.
	std::string scratch;
	if (error == nullptr)
		error = &scratch;
	table->clear();
	std::vector<signed char> out;
	out.reserve(WAVE_TABLE_SIZE);

	std::vector<std::string> lines = SplitLines(recipes);
	int next = 0;
	for (size_t n = 0; n < lines.size(); ++n)
	{
		const int line = (int)n + 1;
		size_t first = lines[n].find_first_not_of(" \t");
		if (first == std::string::npos || lines[n][first] == '#')
			continue;
		std::vector<std::string> t;
		if (!SplitTokens(lines[n], &t) || t.size() < 2)
			return Fail(error, line, "expected INDEX KIND ...");

		long long index;
		if (!ParseInt(t[0], 0, WAVE_COUNT - 1, &index))
			return Fail(error, line, "bad index \"" + t[0] + "\"");
		// Indices must count up from 0 without gaps or repeats, because samples are appended and a
		// waveform's place in the table is simply its turn.
		if (index != next)
			return Fail(error, line, "waveform " + std::to_string(next) + " expected here");

		double peak = 120;
		if (t.back().compare(0, 5, "peak=") == 0)
		{
			if (!Number(t.back().substr(5), &peak) || peak < 1 || peak > 127)
				return Fail(error, line, "peak must lie in 1..127");
			t.pop_back();
		}

		std::vector<double> w(WAVE_LENGTH, 0.0);
		if (!Shape(t, line, &w, error))
			return false;

		double mean = 0;
		for (double v : w)
			mean += v;
		mean /= WAVE_LENGTH;
		double largest = 0;
		for (double &v : w)
		{
			v -= mean;
			largest = std::fmax(largest, std::fabs(v));
		}
		// A constant wave, such as harmonics 0, is flat once its average is gone. Stopping here
		// also keeps the scaling below from dividing by zero.
		if (largest < 1e-9)
			return Fail(error, line, "the waveform is silent");
		// The added sine can move the largest sample, so it is measured again; the average stays
		// zero because a full sine cycle sums to zero.
		if (RaiseFundamental(&w))
		{
			largest = 0;
			for (double v : w)
				largest = std::fmax(largest, std::fabs(v));
		}
		for (double v : w)
		{
			// The largest magnitude lands on peak: with peak 120, a sample at half of it becomes
			// 60 or -60.
			long s = std::lround(v / largest * peak);
			if (s > 127)
				s = 127;
			if (s < -128)
				s = -128;
			out.push_back((signed char)s);
		}
		++next;
	}
	// Only a shortage gets this far, since an index past the last waveform is refused in the loop.
	// *table was cleared at the start and is filled only below, so a failed build leaves it empty.
	if (next != WAVE_COUNT)
		return Fail(error, (int)lines.size(), "the table has " + std::to_string(next) + " waveforms, not " + std::to_string((int)WAVE_COUNT));

	*table = out;
	return true;
}
