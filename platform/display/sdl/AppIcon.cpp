/*
 * Turns one-byte colour indices into 32-bit pixels. Load only finds the resource; FromColorMapped
 * checks the size and converts.
 */
#include "AppIcon.h"

#include <Application.h>
#include <Resources.h>
#include <TypeConstants.h>

#include "SystemColorMap.h"

namespace BPrivate {

bool
AppIcon::Load(std::vector<uint32>* pixels)
{
	BResources* resources = BApplication::AppResources();
	if (resources == NULL)
		return false;
	size_t size = 0;
	const void* data = resources->LoadResource(B_LARGE_ICON_TYPE,
		kResourceID, &size);
	return data != NULL && FromColorMapped(data, size, pixels);
}


bool
AppIcon::FromColorMapped(const void* data, size_t size,
	std::vector<uint32>* pixels)
{
	// One byte a pixel, so exactly 32 * 32 = 1024 bytes pass; a refusal leaves pixels untouched.
	if (data == NULL || pixels == NULL || size != size_t(kSize * kSize))
		return false;
	const uint8* indices = static_cast<const uint8*>(data);
	pixels->resize(size);
	for (size_t i = 0; i < size; i++) {
		const uint8 index = indices[i];
		// Transparency is alpha 0; the other indices get alpha 0xff, so opaque black stays
		// distinct from it.
		if (index == kTransparentIndex) {
			(*pixels)[i] = 0;
			continue;
		}
		const uint8* rgb = kSystemColorMap[index];
		(*pixels)[i] = 0xff000000u | (uint32(rgb[0]) << 16)
			| (uint32(rgb[1]) << 8) | uint32(rgb[2]);
	}
	return true;
}

}	// namespace BPrivate
