#include "backends/SoundDevice.h"

#include <cstring>

void SoftwareMixerBackend_MixInto(SoftwareMixerBackend_Callback callback, short *output, unsigned long frames)
{
	long accumulators[2048 * 2];

	while (frames > 0)
	{
		const unsigned long piece = frames < 2048 ? frames : 2048;
		memset(accumulators, 0, sizeof(accumulators[0]) * piece * 2);
		callback(accumulators, piece);

		// Not symmetric: the output never holds -32768.
		for (unsigned long i = 0; i < piece * 2; ++i)
		{
			const long value = accumulators[i];
			if (value > 32767)
				*output++ = 32767;
			else if (value <= -32768)
				*output++ = -32767;
			else
				*output++ = static_cast<short>(value);
		}

		frames -= piece;
	}
}
