/*
 * Turns an RGB colour into a palette index in two steps: a hash map, filled from kSystemColorMap
 * on the first call, answers exact matches, and index_map answers the rest.
 */
#include "ColorIndexer.h"

#include <mutex>
#include <unordered_map>

#include <InterfaceDefs.h>

#include "SystemColorMap.h"

namespace BPrivate {

namespace {

uint32
key(uint8 red, uint8 green, uint8 blue)
{
	return (uint32(red) << 16) | (uint32(green) << 8) | blue;
}


const std::unordered_map<uint32, uint8>&
exact_indexes()
{
	static std::once_flag sOnce;
	static std::unordered_map<uint32, uint8> sIndexes;
	std::call_once(sOnce, [] {
		// The first index of a colour wins; the transparent index holds
		// no colour.
		for (int32 i = 0; i < 256; i++) {
			if (i == kTransparentIndex)
				continue;
			sIndexes.emplace(key(kSystemColorMap[i][0], kSystemColorMap[i][1],
				kSystemColorMap[i][2]), uint8(i));
		}
	});
	return sIndexes;
}

}	// namespace


uint8
ColorIndexer::IndexFor(uint8 red, uint8 green, uint8 blue)
{
	const std::unordered_map<uint32, uint8>& exact = exact_indexes();
	auto found = exact.find(key(red, green, blue));
	if (found != exact.end())
		return found->second;
	// Five bits of each channel form the table index: (255, 128, 0) gives 31 << 10 plus 16 << 5,
	// which is 32256.
	return system_colors()->index_map[((red >> 3) << 10) | ((green >> 3) << 5)
		| (blue >> 3)];
}

}	// namespace BPrivate
