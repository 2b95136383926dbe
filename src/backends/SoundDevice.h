// Sound-device layer under the software mixer. The device opens a stereo signed
// 16-bit output and, on its own thread, asks the stored mixing function for
// pieces of at most 2048 frames of signed 64-bit accumulators.
#pragma once

typedef void (*SoftwareMixerBackend_Callback)(long *stereo_accumulators, unsigned long frames);

// Returns the output rate in frames per second, or 0 after a failure that the
// implementation has already reported.
unsigned long SoftwareMixerBackend_Init(SoftwareMixerBackend_Callback callback);
void SoftwareMixerBackend_Deinit();
bool SoftwareMixerBackend_Start();
void SoftwareMixerBackend_LockMixerMutex();
void SoftwareMixerBackend_UnlockMixerMutex();
void SoftwareMixerBackend_LockMelcoraMutex();
void SoftwareMixerBackend_UnlockMelcoraMutex();

// The device callback's conversion, shared by every implementation: mixes
// `frames` stereo frames in pieces of at most 2048 and writes clamped signed
// 16-bit samples, interleaved left and right.
void SoftwareMixerBackend_MixInto(SoftwareMixerBackend_Callback callback, short *output, unsigned long frames);
