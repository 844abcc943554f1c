/*
 * Works out whole pixels a unit from two texts of the session. Each reader returns 0 for a text it
 * cannot use, so Chosen tries them in turn and itself answers within 1 to kMaxScale.
 */
#include "DesktopScale.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace BPrivate {

namespace {

bool
is_blank(char c)
{
	return c == ' ' || c == '\t';
}


std::string_view
trimmed(std::string_view text)
{
	while (!text.empty() && is_blank(text.front()))
		text.remove_prefix(1);
	while (!text.empty() && (is_blank(text.back()) || text.back() == '\r'))
		text.remove_suffix(1);
	return text;
}


// The value of the last "name: value" line for name, as the X resource
// database keeps the last of several; empty when there is none.
std::string_view
resource_value(std::string_view resources, std::string_view name)
{
	std::string_view found;
	while (!resources.empty()) {
		const size_t end = resources.find('\n');
		std::string_view line = resources.substr(0, end);
		// The last line may lack a newline: npos + 1 would wrap to 0 and read the same text
		// forever.
		resources = end == std::string_view::npos ? std::string_view()
			: resources.substr(end + 1);
		const size_t colon = line.find(':');
		if (colon == std::string_view::npos)
			continue;
		if (trimmed(line.substr(0, colon)) == name)
			found = trimmed(line.substr(colon + 1));
	}
	return found;
}


// A number that is the whole text; false for anything else.
bool
parse_number(std::string_view text, double* number)
{
	// At most 32 characters leave room in the buffer for the closing null strtod needs.
	if (text.empty() || text.size() > 32)
		return false;
	char buffer[33] = {};
	text.copy(buffer, text.size());
	char* end = nullptr;
	errno = 0;
	const double value = std::strtod(buffer, &end);
	// The end check refuses "96dpi"; isfinite refuses "inf" and "nan", which strtod accepts.
	if (errno != 0 || end != buffer + text.size() || !std::isfinite(value))
		return false;
	*number = value;
	return true;
}

}	// namespace


int32
DesktopScale::FromGdkScale(const char* value)
{
	if (value == nullptr)
		return 0;
	const std::string_view text = trimmed(value);
	// Two digits cannot overflow the sum; "12" passes here but fails the range below.
	if (text.empty() || text.size() > 2
		|| !std::all_of(text.begin(), text.end(),
			[](char c) { return c >= '0' && c <= '9'; })) {
		return 0;
	}
	int32 scale = 0;
	for (char c : text)
		scale = scale * 10 + (c - '0');
	return scale >= 1 && scale <= kMaxScale ? scale : 0;
}


int32
DesktopScale::FromXResources(const char* resources)
{
	if (resources == nullptr)
		return 0;
	double dpi = 0;
	if (!parse_number(resource_value(resources, "Xft.dpi"), &dpi) || dpi <= 0)
		return 0;
	// Halves round up: 144 / 96 = 1.5 gives 2, while 120 / 96 = 1.25 gives 1.
	const double scale = std::floor(dpi / kBaseDpi + 0.5);
	// Clamped before the cast, so a huge dpi fits int32; 40 dpi, rounded to 0, becomes 1 instead
	// of reading as unusable.
	return int32(std::clamp(scale, 1.0, double(kMaxScale)));
}


int32
DesktopScale::Chosen(const char* gdkScale, const char* xResources,
	int32 fallback)
{
	if (const int32 scale = FromGdkScale(gdkScale))
		return scale;
	if (const int32 scale = FromXResources(xResources))
		return scale;
	return std::clamp<int32>(fallback, 1, kMaxScale);
}

}	// namespace BPrivate
