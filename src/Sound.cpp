#include "Sound.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "File.h"
#include "Melcora.h"
#include "Resource.h"
#include "backends/Audio.h"

AudioBackend_Sound *lpSECONDARYBUFFER[SOUND_SLOT_COUNT];
bool audio_backend_initialised;

namespace
{

// Sound numbers come from scripts and the NPC table too.
bool ValidSlot(int no)
{
	return no >= 0 && no < SOUND_SLOT_COUNT;
}

// The slot's sound, or null when audio is off, the number is out of range or
// the slot is empty.
AudioBackend_Sound *SlotSound(int no)
{
	if (!audio_backend_initialised || !ValidSlot(no))
		return nullptr;
	return lpSECONDARYBUFFER[no];
}

// The slot owns its sound, so a replaced one is destroyed.
void StoreSound(int no, AudioBackend_Sound *sound)
{
	AudioBackend_DestroySound(lpSECONDARYBUFFER[no]);
	lpSECONDARYBUFFER[no] = sound;
}

// The one RIFF layout that sound files may have: 8-bit mono PCM, an 18-byte
// format chunk and one 12-byte chunk before the data chunk.
enum
{
	RIFF_FORMAT_TAG = 20,
	RIFF_CHANNELS = 22,
	RIFF_SAMPLE_RATE = 24,
	RIFF_BITS_PER_SAMPLE = 34,
	RIFF_DATA_SIZE = 54,
	RIFF_DATA = 58
};

// Makes slot `no`'s sound from a RIFF image. The image may come from a file,
// so its sizes are checked before anything is read.
bool MakeSoundFromRiff(const unsigned char *image, size_t size, int no)
{
	if (size < RIFF_DATA)
		return false;
	if (ReadLE16(image + RIFF_FORMAT_TAG) != 1 || ReadLE16(image + RIFF_CHANNELS) != 1 || ReadLE16(image + RIFF_BITS_PER_SAMPLE) != 8)
		return false;

	const uint32_t length = ReadLE32(image + RIFF_DATA_SIZE);
	if (length > size - RIFF_DATA)
		return false;

	AudioBackend_Sound *sound = AudioBackend_CreateSound(ReadLE32(image + RIFF_SAMPLE_RATE), image + RIFF_DATA, length);
	StoreSound(no, sound);
	return sound != nullptr;
}

} // namespace

bool InitDirectSound()
{
	audio_backend_initialised = AudioBackend_Init();

	if (audio_backend_initialised)
		for (AudioBackend_Sound *&slot : lpSECONDARYBUFFER)
			slot = nullptr;

	// Returns at once without audio; the path is not used.
	StartMelcora("Mlc/Wave.dat");

	return audio_backend_initialised;
}

void EndDirectSound()
{
	if (!audio_backend_initialised)
		return;

	// The music first: its tick plays the drum slots.
	EndMelcora();

	for (AudioBackend_Sound *&slot : lpSECONDARYBUFFER)
	{
		AudioBackend_DestroySound(slot);
		slot = nullptr;
	}

	AudioBackend_Deinit();
}

void PlaySoundObject(int no, int mode)
{
	AudioBackend_Sound *sound = SlotSound(no);
	if (sound == nullptr)
		return;

	switch (mode)
	{
	case SOUND_STOP:
		// The position stays, so a later looped play continues from there.
		AudioBackend_StopSound(sound);
		break;

	case SOUND_PLAY_ONCE:
		AudioBackend_StopSound(sound);
		AudioBackend_RewindSound(sound);
		AudioBackend_PlaySound(sound, false);
		break;

	case SOUND_PLAY_LOOPED:
		AudioBackend_PlaySound(sound, true);
		break;

	default:
		break;
	}
}

void ChangeSoundFrequency(int no, unsigned long rate)
{
	AudioBackend_SetSoundFrequency(SlotSound(no), static_cast<unsigned int>(rate * 10 + 100));
}

void ChangeSoundVolume(int no, long volume)
{
	AudioBackend_SetSoundVolume(SlotSound(no), volume * 8 - 2400);
}

void ChangeSoundPan(int no, long pan)
{
	AudioBackend_SetSoundPan(SlotSound(no), pan * 10 - 2560);
}

bool InitSoundObject(const char *resource_name, int no)
{
	if (!audio_backend_initialised)
		return true;
	if (!ValidSlot(no))
		return false;

	size_t size = 0;
	const unsigned char *image = FindResource(resource_name, "WAVE", &size);
	if (image == nullptr)
		return false;

	return MakeSoundFromRiff(image, size, no);
}

bool LoadSoundObject(const char *file_name, int no)
{
	if (!audio_backend_initialised)
		return true;
	if (!ValidSlot(no))
		return false;

	const std::string path = ModuleFilePath(file_name);
	size_t size = 0;
	unsigned char *image = static_cast<unsigned char *>(LoadFileToMemory(path.c_str(), &size));
	if (image == nullptr)
		return false;

	const bool made = size >= 4 && image[0] == 'R' && image[1] == 'I' && image[2] == 'F' && image[3] == 'F' && MakeSoundFromRiff(image, size, no);
	free(image);
	return made;
}

namespace
{

// Mixes the records into the wave's reserved samples as MakeSindraObject
// mixes them, each synthesised by `synthesise`; out of memory, the wave is
// refused.
void MixRecords(const SINDRAPARAMETER *records, int count, SINDRA_WAVE *wave, void (*synthesise)(const SINDRAPARAMETER *, unsigned char *))
{
	const int size = wave->size;
	if (size < 1)
		return;
	std::unique_ptr<unsigned char[]> work(new (std::nothrow) unsigned char[size]);
	if (work == nullptr)
	{
		*wave = SINDRA_WAVE{};
		return;
	}
	unsigned char *mix = wave->samples.get();
	for (int i = 0; i < size; ++i)
	{
		work[i] = 128;
		mix[i] = 128;
	}

	// A shorter record leaves the rest of the mix as it was.
	for (int r = 0; r < count; ++r)
	{
		synthesise(&records[r], work.get());

		for (int i = 0; i < records[r].sample_count; ++i)
		{
			const int value = mix[i] + work[i] - 128;
			mix[i] = static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
		}
	}
}

void SynthesiseAfresh(const SINDRAPARAMETER *record, unsigned char *out)
{
	MakeTamskWaveData(record, out);
}

} // namespace

int MakeSindraObject(const SINDRAPARAMETER *records, int count, int slot)
{
	if (!audio_backend_initialised)
		return 0;
	if (!ValidSlot(slot) || records == nullptr || count < 1)
		return -1;
	SINDRA_WAVE wave = ReserveSindraWave(records, count);
	// Every record rebuilds the wave tables first, as the synthesiser does.
	MixRecords(records, count, &wave, SynthesiseAfresh);
	return MakeSindraObjectFromWave(wave, slot);
}

SINDRA_WAVE ReserveSindraWave(const SINDRAPARAMETER *records, int count)
{
	SINDRA_WAVE wave;
	if (records == nullptr || count < 1)
		return wave;
	int size = 0;
	for (int i = 0; i < count; ++i)
		if (records[i].sample_count > size)
			size = records[i].sample_count;
	if (size < 1)
		return wave;
	wave.samples.reset(new (std::nothrow) unsigned char[size]);
	wave.size = wave.samples != nullptr ? size : 0;
	return wave;
}

void MixSindraWave(const SINDRAPARAMETER *records, int count, SINDRA_WAVE *wave)
{
	MixRecords(records, count, wave, SynthesiseFromWaveTables);
}

int MakeSindraObjectFromWave(const SINDRA_WAVE &wave, int slot)
{
	if (!audio_backend_initialised)
		return 0;
	if (!ValidSlot(slot) || wave.size < 1)
		return -1;
	AudioBackend_Sound *sound = AudioBackend_CreateSound(22050, wave.samples.get(), static_cast<size_t>(wave.size));
	StoreSound(slot, sound);
	return sound != nullptr ? wave.size : -1;
}
