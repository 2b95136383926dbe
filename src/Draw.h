// The drawing layer: 40 surface slots, blits, fills and text, in screen units.
// It alone knows the magnification.
#pragma once

#include <cstddef>

#include "Common.h"
#include "DataFormats.h"

struct RenderBackend_Surface;

// The slots the game names; SURFACE_ID_MAX (DataFormats.h) counts them all.
enum SurfaceID
{
	SURF_TITLE = 0,
	SURF_LOGO = 1,
	SURF_TILESET = 2,
	SURF_FADE = 6,
	SURF_ITEM_ICONS = 8,
	SURF_MINIMAP = 9,
	SURF_SCREEN_COPY = 10,
	SURF_WEAPON_SPRITES = 11,
	SURF_WEAPON_ICONS = 12,
	SURF_STAGE_NAME = 13,
	SURF_STAGE_ICONS = 14,
	SURF_LOADING = 15,
	SURF_PLAYER = 16,
	SURF_BULLETS = 17,
	SURF_EFFECTS = 19,
	SURF_NPC_SHARED = 20,
	SURF_NPC_STAGE_1 = 21,
	SURF_NPC_STAGE_2 = 22,
	SURF_NPC_REGULAR = 23,
	SURF_TEXT_BOX = 26,
	SURF_FACES = 27,
	SURF_BACKGROUND = 28,
	SURF_VALUE_VIEW = 29,
	SURF_TEXT_LINE_0 = 30,
	SURF_TEXT_LINE_1 = 31,
	SURF_TEXT_LINE_2 = 32,
	SURF_TEXT_LINE_3 = 33,
	SURF_CREDIT_TEXT = 35,
	SURF_CREDIT_PICTURE = 36,
	SURF_CREDIT_CAST = 37
};

enum SurfaceSource
{
	SURFACE_SOURCE_NONE = 0,
	SURFACE_SOURCE_GENERIC = 1,
	SURFACE_SOURCE_RESOURCE = 2,
	SURFACE_SOURCE_FILE = 3
};

struct SURFACE_METADATA
{
	char name[20];
	unsigned int width;
	unsigned int height;
	SurfaceSource source;
	bool system;
};

extern RECT grcGame;
extern RECT grcFull;
extern int mag;
extern bool fullscreen;

bool StartDirectDraw(const char *title, int width, int height, int kind);
void EndDirectDraw();

// Decodes these sheets (slot i is where sheet i goes, for its size limit)
// now, on several threads, for the MakeSurface_File and ReloadBitmap_File
// calls that follow, each of which takes its own when the file still holds
// the bytes that were decoded (it reads the file again to see); nothing else
// changes: no slot, no log line, no message. Those calls give the same
// results either way. DropPrefetchedSheets frees the ones not taken.
void PrefetchSheets(const char *const *names, const int *slots, size_t count);
// As PrefetchSheets, but on a thread of its own that is left decoding, for
// loads that come after a wait; the loads that take the sheets wait for it.
void StartSheetPrefetch(const char *const *names, const int *slots, size_t count);
void DropPrefetchedSheets();
// A sheet's surface is made at once, and its picture is uploaded the first
// time the slot is used in any way (drawn to or from, filled, reloaded, asked
// for) or by UploadPendingSheet, whichever comes first.
bool MakeSurface_File(const char *name, int surf_no);
bool MakeSurface_Resource(const char *name, int surf_no);
// Uploads one sheet still waiting for its picture, as its first use would;
// false when none waits. For time a frame has to spare.
bool UploadPendingSheet();
bool MakeSurface_Generic(int width, int height, int surf_no, bool system, bool render_target);
// As MakeSurface_Generic, but the renderer's surface is made only when the
// slot is first used (drawn to or from, filled, reloaded, asked for); until
// then the slot is taken and its metadata set. False for a bad slot or size,
// a used slot, or no framebuffer; a surface the renderer cannot make then
// leaves the slot empty.
bool ReserveSurface_Generic(int width, int height, int surf_no, bool system, bool render_target);
bool ReloadBitmap_File(const char *name, int surf_no);
bool ReloadBitmap_Resource(const char *name, int surf_no);
void ReleaseSurface(int surf_no);
void BackupSurface(int surf_no, const RECT *rect);

void PutBitmap3(const RECT *rcView, int x, int y, const RECT *rect, int surf_no);
void PutBitmap4(const RECT *rcView, int x, int y, const RECT *rect, int surf_no);
void Surface2Surface(int x, int y, const RECT *rect, int to, int from);

unsigned long GetCortBoxColor(unsigned long col);
void CortBox(const RECT *rect, unsigned long col);
void CortBox2(const RECT *rect, unsigned long col, int surf_no);

int RestoreSurfaces();
void PutNumber4(int x, int y, int value, bool bZero);

// Text with the bitmap font (the font itself is in Font.h).
void InitTextObject(const char *name);
void PutText(int x, int y, const char *text, unsigned long color);
void PutText2(int x, int y, const char *text, unsigned long color, int surf_no);
void EndTextObject();

// For inspection by tests and tools: the slot's metadata and surface.
const SURFACE_METADATA *GetSurfaceMetadata(int surf_no);
RenderBackend_Surface *GetSurface(int surf_no);
RenderBackend_Surface *GetFramebuffer();
