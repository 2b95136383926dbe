#include "Draw.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Bitmap.h"
#include "DataFormats.h"
#include "File.h"
#include "Font.h"
#include "Generic.h"
#include "LoadError.h"
#include "Resource.h"
#include "backends/Rendering.h"

RECT grcGame = {0, 0, 320, 240};
RECT grcFull = {0, 0, 320, 240};

int mag;
bool fullscreen;

namespace
{

RenderBackend_Surface *framebuffer;
RenderBackend_Surface *surf[SURFACE_ID_MAX];
SURFACE_METADATA surface_metadata[SURFACE_ID_MAX];

// A blank surface made by ReserveSurface_Generic is only promised: its
// metadata is set, and the renderer's surface is made the first time the
// slot is used in any way (drawn to or from, filled, reloaded, asked for).
// A renderer's new surface is as blank then as it would have been at the
// start, so nothing the game draws can tell the two apart.
struct PendingSurface
{
	bool pending;
	bool render_target;
};
PendingSurface pending[SURFACE_ID_MAX];
// Whether the slot's blank surface, made or promised, is a render target.
bool slot_is_target[SURFACE_ID_MAX];

// A sheet's decoded picture, not yet in its surface. The surface is made
// when the sheet loads, so a load fails as it always has when the renderer
// cannot make it; the picture is enlarged and uploaded the first time the
// slot is used in any way, or earlier when a frame has time to spare
// (UploadPendingSheet). Until then nothing reads the surface's pixels, so no
// draw can tell the two apart.
struct PendingUpload
{
	unsigned char *pixels;
	size_t width, height;
};
PendingUpload pending_upload[SURFACE_ID_MAX];


Font *font;

bool IsValidSlot(int surf_no)
{
	return surf_no >= 0 && surf_no < SURFACE_ID_MAX;
}

// Makes a promised blank surface now. When the renderer cannot make it the
// slot is left empty, as a failed MakeSurface_Generic leaves it.
void MakePendingSurface(int surf_no)
{
	pending[surf_no].pending = false;
	const SURFACE_METADATA &meta = surface_metadata[surf_no];
	surf[surf_no] = RenderBackend_CreateSurface(static_cast<size_t>(meta.width) * mag, static_cast<size_t>(meta.height) * mag, pending[surf_no].render_target);
	if (surf[surf_no] == nullptr)
	{
		slot_is_target[surf_no] = false;
		memset(&surface_metadata[surf_no], 0, sizeof(surface_metadata[surf_no]));
	}
}

void UploadSheet(int surf_no);

// Whether the slot is taken, by a surface or a promised one.
bool IsSlotUsed(int surf_no)
{
	return surf[surf_no] != nullptr || pending[surf_no].pending;
}

// The slot's surface, made first when it was only promised; null for an
// empty or invalid slot.
RenderBackend_Surface *SlotSurface(int surf_no)
{
	if (!IsValidSlot(surf_no))
		return nullptr;
	if (pending[surf_no].pending)
		MakePendingSurface(surf_no);
	if (pending_upload[surf_no].pixels != nullptr)
		UploadSheet(surf_no);
	return surf[surf_no];
}

bool HasSurface(int surf_no)
{
	return SlotSurface(surf_no) != nullptr;
}

RenderBackend_Rect Magnify(const RECT &rect)
{
	return RenderBackend_Rect{rect.left * mag, rect.top * mag, rect.right * mag, rect.bottom * mag};
}

bool IsEmpty(const RenderBackend_Rect &rect)
{
	return rect.left >= rect.right || rect.top >= rect.bottom;
}

// The metadata keeps at most 19 characters; a longer name could not be
// reloaded after a surface loss, so it is refused.
bool NameFits(const char *name)
{
	return strlen(name) < sizeof(SURFACE_METADATA::name);
}

void SetMetadata(int surf_no, const char *name, unsigned int width, unsigned int height, SurfaceSource source, bool system)
{
	SURFACE_METADATA &meta = surface_metadata[surf_no];
	// `name` may be this slot's own name (a reload after a surface loss), so
	// it is copied out before the slot's name is cleared.
	char copy[sizeof(meta.name)] = {};
	strncpy(copy, name, sizeof(copy) - 1);
	memcpy(meta.name, copy, sizeof(meta.name));
	meta.width = width;
	meta.height = height;
	meta.source = source;
	meta.system = system;
}

void ClearMetadata(int surf_no)
{
	memset(&surface_metadata[surf_no], 0, sizeof(surface_metadata[surf_no]));
}

void DropPendingUpload(int surf_no)
{
	FreeBitmap(pending_upload[surf_no].pixels);
	pending_upload[surf_no] = PendingUpload{};
}

} // namespace

bool StartDirectDraw(const char *title, int width, int height, int kind)
{
	memset(surface_metadata, 0, sizeof(surface_metadata));
	memset(pending, 0, sizeof(pending));
	memset(slot_is_target, 0, sizeof(slot_is_target));
	memset(pending_upload, 0, sizeof(pending_upload));

	switch (kind)
	{
	case 0:
		mag = 1;
		fullscreen = false;
		break;
	case 1:
		mag = 2;
		fullscreen = false;
		break;
	case 2:
		mag = 2;
		fullscreen = true;
		break;
	default:
		return false;
	}

	framebuffer = RenderBackend_Init(title, static_cast<size_t>(width), static_cast<size_t>(height), fullscreen);
	return framebuffer != nullptr;
}

void EndDirectDraw()
{
	for (int i = 0; i < SURFACE_ID_MAX; ++i)
	{
		DropPendingUpload(i);
		if (surf[i] != nullptr)
		{
			RenderBackend_FreeSurface(surf[i]);
			surf[i] = nullptr;
		}
	}

	memset(pending, 0, sizeof(pending));
	memset(slot_is_target, 0, sizeof(slot_is_target));
	DropPrefetchedSheets();
	framebuffer = nullptr;
	RenderBackend_Deinit();
	memset(surface_metadata, 0, sizeof(surface_metadata));
}

void ReleaseSurface(int surf_no)
{
	if (!IsValidSlot(surf_no))
		return;

	DropPendingUpload(surf_no);
	if (surf[surf_no] != nullptr)
	{
		RenderBackend_FreeSurface(surf[surf_no]);
		surf[surf_no] = nullptr;
	}

	pending[surf_no].pending = false;
	slot_is_target[surf_no] = false;
	ClearMetadata(surf_no);
}

namespace
{

// Enlarges the picture by pixel repetition and uploads it.
bool ScaleAndUploadSurface(const unsigned char *pixels, size_t width, size_t height, int surf_no)
{
	if (mag == 1)
	{
		RenderBackend_UploadSurface(surf[surf_no], pixels, width, height);
		return true;
	}

	const size_t scaled_width = width * static_cast<size_t>(mag);
	const size_t scaled_height = height * static_cast<size_t>(mag);
	unsigned char *scaled = static_cast<unsigned char *>(malloc(scaled_width * scaled_height * 3));
	if (scaled == nullptr)
		return false;

	for (size_t y = 0; y < height; ++y)
	{
		const unsigned char *src_row = pixels + y * width * 3;
		unsigned char *dst_row = scaled + y * static_cast<size_t>(mag) * scaled_width * 3;

		unsigned char *dst = dst_row;
		for (size_t x = 0; x < width; ++x)
			for (int i = 0; i < mag; ++i, dst += 3)
				memcpy(dst, src_row + x * 3, 3);

		for (int i = 1; i < mag; ++i)
			memcpy(dst_row + static_cast<size_t>(i) * scaled_width * 3, dst_row, scaled_width * 3);
	}

	RenderBackend_UploadSurface(surf[surf_no], scaled, scaled_width, scaled_height);
	free(scaled);
	return true;
}

// Makes a new surface in an empty slot for decoded pixels, which it keeps
// until they are uploaded (or frees when the surface cannot be made).
bool MakeSurfaceFromPixels(unsigned char *pixels, size_t width, size_t height, int surf_no, const char *name, SurfaceSource source)
{
	surf[surf_no] = RenderBackend_CreateSurface(width * static_cast<size_t>(mag), height * static_cast<size_t>(mag), false);
	if (surf[surf_no] == nullptr)
	{
		FreeBitmap(pixels);
		return false;
	}

	pending_upload[surf_no] = PendingUpload{pixels, width, height};
	SetMetadata(surf_no, name, static_cast<unsigned int>(width), static_cast<unsigned int>(height), source, false);
	return true;
}

// Uploads the slot's waiting picture. When the room for the enlarged copy
// cannot be had the slot is left empty, as a load that failed there leaves
// it.
void UploadSheet(int surf_no)
{
	const PendingUpload upload = pending_upload[surf_no];
	pending_upload[surf_no] = PendingUpload{};
	const bool uploaded = ScaleAndUploadSurface(upload.pixels, upload.width, upload.height, surf_no);
	FreeBitmap(upload.pixels);
	if (!uploaded)
	{
		RenderBackend_FreeSurface(surf[surf_no]);
		surf[surf_no] = nullptr;
		ClearMetadata(surf_no);
	}
}

// Puts new pixels into an existing slot; its size and system flag stay.
bool ReloadPixels(unsigned char *pixels, size_t width, size_t height, int surf_no, const char *name, SurfaceSource source)
{
	const bool uploaded = ScaleAndUploadSurface(pixels, width, height, surf_no);
	FreeBitmap(pixels);
	if (!uploaded)
		return false;

	const SURFACE_METADATA &meta = surface_metadata[surf_no];
	SetMetadata(surf_no, name, meta.width, meta.height, source, meta.system);
	return true;
}

std::string SheetPath(const char *name)
{
	return DataFilePath(std::string(name) + ".qbm");
}

// The error-stream line for a sheet that is missing or lacks its end mark
// (error.log has its own line for it).
void PrintSheetError(const std::string &path)
{
	FILE *file = fopen(path.c_str(), "rb");
	if (file == nullptr)
	{
		PrintLoadError(path, "the sprite sheet cannot be opened");
		return;
	}
	fclose(file);
	PrintLoadError(path, "the sprite sheet lacks its end mark");
}

// The largest picture a slot takes: the tile set's own limit in its slot,
// the sheet limit everywhere else.
void PictureLimit(int surf_no, size_t *max_width, size_t *max_height)
{
	const bool tileset = surf_no == SURF_TILESET;
	*max_width = tileset ? BITMAP_TILESET_MAX_WIDTH : BITMAP_SHEET_MAX_WIDTH;
	*max_height = tileset ? BITMAP_TILESET_MAX_HEIGHT : BITMAP_SHEET_MAX_HEIGHT;
}

// A sheet decoded ahead by PrefetchSheets or StartSheetPrefetch: the file's
// bytes as they were read and the result DecodeBitmap gave for them and
// those limits (null pixels when it failed, null bytes when the file could
// not be read).
struct PrefetchedSheet
{
	std::string path;
	size_t max_width, max_height;
	unsigned char *file;
	size_t file_size;
	unsigned char *pixels;
	size_t width, height;
};
void FreePrefetched(PrefetchedSheet *sheet)
{
	free(sheet->file);
	FreeBitmap(sheet->pixels);
}

// The sheets decoded ahead, and the thread StartSheetPrefetch leaves
// decoding them. While it runs it writes only the entries' bytes and
// results: the list itself changes only after waiting for it. Freed at exit
// too, should the program end before a load took them.
struct PrefetchList
{
	std::vector<PrefetchedSheet> sheets;
	std::thread worker;

	void Wait()
	{
		if (worker.joinable())
			worker.join();
	}
	~PrefetchList()
	{
		Wait();
		for (PrefetchedSheet &sheet : sheets)
			FreePrefetched(&sheet);
	}
};
PrefetchList prefetch;
std::vector<PrefetchedSheet> &prefetched = prefetch.sheets;

void WaitForPrefetch()
{
	prefetch.Wait();
}

constexpr unsigned int kMaxDecodeThreads = 4;

void DecodePrefetched(PrefetchedSheet *sheet)
{
	sheet->file = static_cast<unsigned char *>(LoadFileToMemory(sheet->path.c_str(), &sheet->file_size));
	if (sheet->file != nullptr)
		sheet->pixels = DecodeBitmap(sheet->file, sheet->file_size, &sheet->width, &sheet->height, 3, sheet->max_width, sheet->max_height);
}

// Puts the sheets on the list, undecoded, and returns where they start.
size_t ListPrefetched(const char *const *names, const int *slots, size_t count)
{
	WaitForPrefetch();
	const size_t first = prefetched.size();
	for (size_t i = 0; i < count; ++i)
	{
		PrefetchedSheet sheet = {SheetPath(names[i]), 0, 0, nullptr, 0, nullptr, 0, 0};
		PictureLimit(slots[i], &sheet.max_width, &sheet.max_height);
		prefetched.push_back(sheet);
	}
	return first;
}

// The sheet's pixels, as DecodeBitmapFromFile gives them: the file is read
// now, and when its bytes are the ones a sheet decoded ahead was read from
// (each is used once), that sheet's result is taken instead of decoding them
// again. A file changed, damaged or removed since is decoded, or refused, as
// it is now.
unsigned char *DecodeSheet(const std::string &path, size_t *width, size_t *height, size_t max_width, size_t max_height)
{
	PrefetchedSheet ahead = {};
	for (auto it = prefetched.begin(); it != prefetched.end(); ++it)
	{
		// The path and limits are not the thread's to write: only a sheet
		// that is taken waits for it.
		if (it->path == path && it->max_width == max_width && it->max_height == max_height)
		{
			WaitForPrefetch();
			ahead = *it;
			prefetched.erase(it);
			break;
		}
	}

	size_t size;
	unsigned char *file = static_cast<unsigned char *>(LoadFileToMemory(path.c_str(), &size));
	unsigned char *pixels = nullptr;
	if (file != nullptr)
	{
		if (ahead.file != nullptr && ahead.file_size == size && memcmp(ahead.file, file, size) == 0)
		{
			pixels = ahead.pixels;
			*width = ahead.width;
			*height = ahead.height;
			ahead.pixels = nullptr;
		}
		else
		{
			pixels = DecodeBitmap(file, size, width, height, 3, max_width, max_height);
		}
	}
	free(file);
	FreePrefetched(&ahead);
	return pixels;
}

} // namespace

void PrefetchSheets(const char *const *names, const int *slots, size_t count)
{
	const size_t first = ListPrefetched(names, slots, count);

	// Each thread takes every n-th sheet; the main thread is one of them.
	unsigned int threads = std::thread::hardware_concurrency();
	if (threads > kMaxDecodeThreads)
		threads = kMaxDecodeThreads;
	if (threads > count)
		threads = static_cast<unsigned int>(count);
	if (threads < 1)
		threads = 1;
	auto work = [first, count, threads](unsigned int which) {
		for (size_t i = which; i < count; i += threads)
			DecodePrefetched(&prefetched[first + i]);
	};

	std::vector<std::thread> helpers;
	unsigned int started = 1;
	for (; started < threads; ++started)
	{
		try
		{
			helpers.emplace_back(work, started);
		}
		catch (const std::system_error &)
		{
			break;
		}
	}
	work(0);
	for (std::thread &helper : helpers)
		helper.join();
	// Sheets of a thread that could not be started are decoded here.
	for (unsigned int which = started; which < threads; ++which)
		work(which);
}

void StartSheetPrefetch(const char *const *names, const int *slots, size_t count)
{
	const size_t first = ListPrefetched(names, slots, count);
	try
	{
		prefetch.worker = std::thread([first, count] {
			for (size_t i = first; i < first + count; ++i)
				DecodePrefetched(&prefetched[i]);
		});
	}
	catch (const std::system_error &)
	{
		// No thread: the sheets stay undecoded, and their loads decode them.
	}
}

bool UploadPendingSheet()
{
	for (int i = 0; i < SURFACE_ID_MAX; ++i)
	{
		if (pending_upload[i].pixels != nullptr)
		{
			UploadSheet(i);
			return true;
		}
	}
	return false;
}

void DropPrefetchedSheets()
{
	WaitForPrefetch();
	for (PrefetchedSheet &sheet : prefetched)
		FreePrefetched(&sheet);
	prefetched.clear();
}

bool MakeSurface_File(const char *name, int surf_no)
{
	const std::string path = SheetPath(name);

	if (!IsEnableBitmap(path.c_str()))
	{
		ErrorLog(path.c_str(), 0);
		PrintSheetError(path);
		return false;
	}

	if (!IsValidSlot(surf_no))
	{
		ErrorLog("surface no", surf_no);
		return false;
	}

	if (IsSlotUsed(surf_no))
	{
		ErrorLog("existing", surf_no);
		return false;
	}

	if (!NameFits(name))
		return false;

	size_t width, height, max_width, max_height;
	PictureLimit(surf_no, &max_width, &max_height);
	unsigned char *pixels = DecodeSheet(path, &width, &height, max_width, max_height);
	if (pixels == nullptr)
	{
		ErrorLog(path.c_str(), 1);
		PrintLoadError(path, "the sprite sheet's picture cannot be decoded (not a whole PNG or BMP)");
		return false;
	}

	return MakeSurfaceFromPixels(pixels, width, height, surf_no, name, SURFACE_SOURCE_FILE);
}

bool MakeSurface_Resource(const char *name, int surf_no)
{
	if (!IsValidSlot(surf_no) || IsSlotUsed(surf_no) || !NameFits(name))
		return false;

	size_t size;
	const unsigned char *data = FindResource(name, "BITMAP", &size);
	if (data == nullptr)
		return false;

	size_t width, height, max_width, max_height;
	PictureLimit(surf_no, &max_width, &max_height);
	unsigned char *pixels = DecodeBitmap(data, size, &width, &height, 3, max_width, max_height);
	if (pixels == nullptr)
		return false;

	return MakeSurfaceFromPixels(pixels, width, height, surf_no, name, SURFACE_SOURCE_RESOURCE);
}

bool MakeSurface_Generic(int width, int height, int surf_no, bool system, bool render_target)
{
	if (!IsValidSlot(surf_no) || IsSlotUsed(surf_no) || width <= 0 || height <= 0)
		return false;

	surf[surf_no] = RenderBackend_CreateSurface(static_cast<size_t>(width) * mag, static_cast<size_t>(height) * mag, render_target);
	if (surf[surf_no] == nullptr)
		return false;

	slot_is_target[surf_no] = render_target;
	SetMetadata(surf_no, "generic", static_cast<unsigned int>(width), static_cast<unsigned int>(height), SURFACE_SOURCE_GENERIC, system);
	return true;
}

bool ReserveSurface_Generic(int width, int height, int surf_no, bool system, bool render_target)
{
	if (!IsValidSlot(surf_no) || IsSlotUsed(surf_no) || width <= 0 || height <= 0 || framebuffer == nullptr)
		return false;

	pending[surf_no] = PendingSurface{true, render_target};
	slot_is_target[surf_no] = render_target;
	SetMetadata(surf_no, "generic", static_cast<unsigned int>(width), static_cast<unsigned int>(height), SURFACE_SOURCE_GENERIC, system);
	return true;
}

bool ReloadBitmap_File(const char *name, int surf_no)
{
	const std::string path = SheetPath(name);

	if (!IsEnableBitmap(path.c_str()))
	{
		ErrorLog(path.c_str(), 0);
		PrintSheetError(path);
		return false;
	}

	if (!IsValidSlot(surf_no))
	{
		ErrorLog("surface no", surf_no);
		return false;
	}

	if (!HasSurface(surf_no) || !NameFits(name))
		return false;

	size_t width, height, max_width, max_height;
	PictureLimit(surf_no, &max_width, &max_height);
	unsigned char *pixels = DecodeSheet(path, &width, &height, max_width, max_height);
	if (pixels == nullptr)
	{
		ErrorLog(path.c_str(), 1);
		PrintLoadError(path, "the sprite sheet's picture cannot be decoded (not a whole PNG or BMP)");
		return false;
	}

	return ReloadPixels(pixels, width, height, surf_no, name, SURFACE_SOURCE_FILE);
}

bool ReloadBitmap_Resource(const char *name, int surf_no)
{
	if (!HasSurface(surf_no) || !NameFits(name))
		return false;

	size_t size;
	const unsigned char *data = FindResource(name, "BITMAP", &size);
	if (data == nullptr)
		return false;

	size_t width, height, max_width, max_height;
	PictureLimit(surf_no, &max_width, &max_height);
	unsigned char *pixels = DecodeBitmap(data, size, &width, &height, 3, max_width, max_height);
	if (pixels == nullptr)
		return false;

	return ReloadPixels(pixels, width, height, surf_no, name, SURFACE_SOURCE_RESOURCE);
}

void BackupSurface(int surf_no, const RECT *rect)
{
	if (!HasSurface(surf_no) || framebuffer == nullptr)
		return;

	const RenderBackend_Rect scaled = Magnify(*rect);
	if (IsEmpty(scaled))
		return;

	RenderBackend_Blit(framebuffer, &scaled, surf[surf_no], static_cast<long>(scaled.left), static_cast<long>(scaled.top), false);
}

namespace
{

// Clips the blit of `rect` at (x, y) to `rcView` and draws it.
void PutBitmap(const RECT *rcView, int x, int y, const RECT *rect, int surf_no, bool colour_key)
{
	if (!HasSurface(surf_no) || framebuffer == nullptr)
		return;

	RECT clipped = *rect;
	long long px = x;
	long long py = y;

	if (px + (rect->right - rect->left) > rcView->right)
		clipped.right -= px + (rect->right - rect->left) - rcView->right;
	if (px < rcView->left)
	{
		clipped.left += rcView->left - px;
		px = rcView->left;
	}

	if (py + (rect->bottom - rect->top) > rcView->bottom)
		clipped.bottom -= py + (rect->bottom - rect->top) - rcView->bottom;
	if (py < rcView->top)
	{
		clipped.top += rcView->top - py;
		py = rcView->top;
	}

	const RenderBackend_Rect scaled = Magnify(clipped);
	if (IsEmpty(scaled))
		return;

	RenderBackend_Blit(surf[surf_no], &scaled, framebuffer, static_cast<long>(px * mag), static_cast<long>(py * mag), colour_key);
}

} // namespace

void PutBitmap3(const RECT *rcView, int x, int y, const RECT *rect, int surf_no)
{
	PutBitmap(rcView, x, y, rect, surf_no, true);
}

void PutBitmap4(const RECT *rcView, int x, int y, const RECT *rect, int surf_no)
{
	PutBitmap(rcView, x, y, rect, surf_no, false);
}

void Surface2Surface(int x, int y, const RECT *rect, int to, int from)
{
	if (!HasSurface(to) || !HasSurface(from))
		return;

	const RenderBackend_Rect scaled = Magnify(*rect);
	if (IsEmpty(scaled))
		return;

	RenderBackend_Blit(surf[from], &scaled, surf[to], static_cast<long>(x) * mag, static_cast<long>(y) * mag, true);
}

unsigned long GetCortBoxColor(unsigned long col)
{
	// Colours are already in the form the renderer takes.
	return col;
}

namespace
{

void Fill(RenderBackend_Surface *surface, const RECT *rect, unsigned long col)
{
	const RenderBackend_Rect scaled = Magnify(*rect);
	if (IsEmpty(scaled))
		return;

	RenderBackend_ColourFill(surface, &scaled, col & 0xFF, (col >> 8) & 0xFF, (col >> 16) & 0xFF);
}

} // namespace

void CortBox(const RECT *rect, unsigned long col)
{
	if (framebuffer != nullptr)
		Fill(framebuffer, rect, col);
}

void CortBox2(const RECT *rect, unsigned long col, int surf_no)
{
	if (!HasSurface(surf_no))
		return;

	// A filled surface is cleared, not reloaded, after a loss.
	surface_metadata[surf_no].source = SURFACE_SOURCE_GENERIC;
	Fill(surf[surf_no], rect, col);
}

int RestoreSurfaces()
{
	if (framebuffer == nullptr)
		return 0;

	int count = 0;

	// The renderer loses its render targets all at once. A promised render
	// target would have been lost with them: it is made now and taken as
	// lost (counted, and cleared below unless it is a system surface), as
	// one made at the start would have been.
	bool targets_lost = RenderBackend_IsSurfaceLost(framebuffer);
	for (int i = 0; i < SURFACE_ID_MAX; ++i)
		if (surf[i] != nullptr && slot_is_target[i] && RenderBackend_IsSurfaceLost(surf[i]))
			targets_lost = true;

	if (RenderBackend_IsSurfaceLost(framebuffer))
	{
		++count;
		RenderBackend_RestoreSurface(framebuffer);
	}

	for (int i = 0; i < SURFACE_ID_MAX; ++i)
	{
		const bool promised_target = pending[i].pending && pending[i].render_target && targets_lost;
		if (promised_target)
		{
			MakePendingSurface(i);
			if (surf[i] == nullptr)
				continue;
		}
		else if (surf[i] == nullptr || !RenderBackend_IsSurfaceLost(surf[i]))
			continue;

		++count;
		if (!promised_target)
			RenderBackend_RestoreSurface(surf[i]);

		const SURFACE_METADATA &meta = surface_metadata[i];
		if (meta.system)
			continue;

		switch (meta.source)
		{
		case SURFACE_SOURCE_RESOURCE:
			ReloadBitmap_Resource(meta.name, i);
			break;

		case SURFACE_SOURCE_FILE:
			ReloadBitmap_File(meta.name, i);
			break;

		case SURFACE_SOURCE_GENERIC:
			if (meta.width > 0 && meta.height > 0)
			{
				const RenderBackend_Rect rect = {0, 0, static_cast<long long>(meta.width) * mag, static_cast<long long>(meta.height) * mag};
				RenderBackend_ColourFill(surf[i], &rect, 0, 0, 0);
			}
			break;

		case SURFACE_SOURCE_NONE:
			break;
		}
	}

	return count;
}

void PutNumber4(int x, int y, int value, bool bZero)
{
	static const int kPlaces[4] = {1000, 100, 10, 1};

	if (value > 9999)
		value = 9999;

	bool drawn = false;
	for (int i = 0; i < 4; ++i)
	{
		int digit = 0;
		while (value >= kPlaces[i])
		{
			value -= kPlaces[i];
			++digit;
		}

		const bool units = i == 3;
		const bool tens = i == 2;
		if (digit != 0 || drawn || units || (tens && bZero))
		{
			const RECT rect = {8LL * digit, 56, 8LL * digit + 8, 64};
			PutBitmap3(&grcFull, x + 8 * i, y, &rect, SURF_TEXT_BOX);
			drawn = true;
		}
	}
}

void InitTextObject(const char *name)
{
	(void)name; // the settings file's font name is not used

	const char *font_name = mag == 1 ? FONT_NAME_MAG1 : FONT_NAME_MAG2;
	const std::string sheet = DataFilePath(std::string(font_name) + ".png");
	const std::string metrics = DataFilePath(std::string(font_name) + ".dat");
	font = LoadBitmapFont(sheet.c_str(), metrics.c_str());
}

void PutText(int x, int y, const char *text, unsigned long color)
{
	DrawText(font, framebuffer, x * mag, y * mag, color, text);
}

void PutText2(int x, int y, const char *text, unsigned long color, int surf_no)
{
	if (!HasSurface(surf_no))
		return;

	DrawText(font, surf[surf_no], x * mag, y * mag, color, text);
}

void EndTextObject()
{
	UnloadFont(font);
	font = nullptr;
}

const SURFACE_METADATA *GetSurfaceMetadata(int surf_no)
{
	return IsValidSlot(surf_no) ? &surface_metadata[surf_no] : nullptr;
}

RenderBackend_Surface *GetSurface(int surf_no)
{
	return SlotSurface(surf_no);
}

RenderBackend_Surface *GetFramebuffer()
{
	return framebuffer;
}
