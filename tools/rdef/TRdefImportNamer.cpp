/*
 * Chooses the file name for each imported resource. Take makes a stem from the resource's name,
 * settles the extension from the data's first bytes, then counts up from 2 until _IsFree accepts
 * the result. The names given out are remembered in fTaken, so one namer has to serve a whole run.
 * Nothing is created here: a name is only checked against the folder as it is at that moment.
 */
#include "TRdefImportNamer.h"

#include "TRdefLiteral.h"
#include "TRdefPaths.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

namespace {

// Room for the number and the extension within a file name's 255 bytes.
const size_t kLongestStem = 200;

// The length is stored because the magic is compared as bytes; data shorter than it does not
// match.
struct PictureFormat {
	const char*	magic;
	size_t		magicSize;
	const char*	extension;
};

const PictureFormat kPictureFormats[] = {
	{ "\x89PNG\r\n\x1a\n", 8, ".png" },
	{ "\xff\xd8\xff", 3, ".jpg" },
	{ "GIF87a", 6, ".gif" },
	{ "GIF89a", 6, ".gif" },
};


std::string
lower_case(std::string text)
{
	for (char& c : text) {
		if (c >= 'A' && c <= 'Z')
			c = char(c - 'A' + 'a');
	}
	return text;
}


// Characters other systems' folders refuse, or that separate folders.
bool
is_kept_ascii(char c)
{
	// The range test comes first: strchr would also find a zero byte, as the string's terminator.
	return c >= ' ' && c <= '~' && strchr("/\\:*?\"<>|", c) == nullptr;
}


// The bytes of name that are safe in a file name, the others replaced by
// '_', cut at a whole character.
std::string
safe_characters(const std::string& name)
{
	std::string safe;
	size_t at = 0;
	while (at < name.size() && safe.size() < kLongestStem) {
		const char c = name[at];
		size_t length = 1;
		// Gathers a lead byte and up to three continuation bytes. If they are not valid text, only
		// the first byte is replaced and the scan resumes at the next.
		if (uint8(c) >= 0x80) {
			while (length < 4 && at + length < name.size()
				&& (uint8(name[at + length]) & 0xc0) == 0x80) {
				length++;
			}
			if (!TRdefLiteral::IsText(name.substr(at, length)))
				length = 1;
		}
		// A two-byte character after 199 bytes would make 201, so the stem stops at 199 rather
		// than splitting it.
		if (safe.size() + length > kLongestStem)
			break;
		if (length > 1)
			safe += name.substr(at, length);
		else
			safe += is_kept_ascii(c) && uint8(c) < 0x80 ? c : '_';
		at += length;
	}
	// A leading dot would hide the file, or make it "." or "..".
	if (!safe.empty() && safe[0] == '.')
		safe[0] = '_';
	return safe;
}


std::string
extension_for(const uint8* head, size_t headSize)
{
	for (const PictureFormat& format : kPictureFormats) {
		if (headSize >= format.magicSize
			&& memcmp(head, format.magic, format.magicSize) == 0) {
			return format.extension;
		}
	}
	return "";
}


}	// namespace


bool
TRdefImportNamer::Identity::operator<(const Identity& other) const
{
	// Inode numbers are unique only within a device, so both take part in the order.
	return device != other.device ? device < other.device
		: inode < other.inode;
}


TRdefImportNamer::TRdefImportNamer(const std::string& folder,
	const std::vector<std::string>& protectedPaths)
{
	char resolved[PATH_MAX];
	// Resolved, so that paths built from it can be compared with the resolved protected names.
	fFolder = realpath(folder.c_str(), resolved) != nullptr ? resolved
		: folder;
	for (const std::string& path : protectedPaths) {
		// A protected file that exists is known by device and inode, whatever path leads to it.
		// One not yet made, as a new definition may be, is known only by its name.
		struct stat info;
		if (stat(path.c_str(), &info) == 0)
			fProtected.insert(Identity{ info.st_dev, info.st_ino });
		fProtectedNames.push_back(TRdefPaths::Resolved(path));
	}
}


std::string
TRdefImportNamer::SafeStem(const char* name, type_code type, int32 id)
{
	std::string stem = safe_characters(name);
	if (stem.empty()) {
		// A quoted code loses its quotes: type 'MIMS' with ID 2 gives "MIMS_2".
		std::string code = TRdefLiteral::Code(type);
		if (code[0] == '\'')
			code = code.substr(1, 4);
		stem = safe_characters(code + "_" + std::to_string(id));
	}
	return stem;
}


std::string
TRdefImportNamer::Take(const char* name, type_code type, int32 id,
	const uint8* head, size_t headSize)
{
	// A number that tells two files apart goes before the extension.
	std::string stem = SafeStem(name, type, id);
	const size_t dot = stem.rfind('.');
	const std::string own = dot == std::string::npos || dot == 0 ? ""
		: stem.substr(dot);
	std::string extension = extension_for(head, headSize);
	const std::string ownLower = lower_case(own);
	// "logo.PNG" holding a PNG keeps its own spelling and splits into "logo" and ".PNG", so a
	// second one becomes "logo-2.PNG". With PNG data, "logo.txt" stays whole as the stem and
	// becomes "logo.txt.png".
	if (extension.empty() || ownLower == extension
		|| (extension == ".jpg" && ownLower == ".jpeg")) {
		extension = own;
		stem.erase(stem.size() - own.size());
	}
	std::string fileName = stem + extension;
	for (int number = 2; !_IsFree(fileName); number++)
		fileName = stem + "-" + std::to_string(number) + extension;
	fTaken.insert(lower_case(fileName));
	return fileName;
}


bool
TRdefImportNamer::_IsFree(const std::string& fileName) const
{
	if (fTaken.count(lower_case(fileName)) != 0)
		return false;
	const std::string path = fFolder + "/" + fileName;
	for (const std::string& protectedName : fProtectedNames) {
		if (protectedName == path)
			return false;
	}
	struct stat info;
	// lstat does not follow a link, so a link fails the regular file test below. An ordinary
	// existing file counts as free and may be replaced.
	if (lstat(path.c_str(), &info) != 0)
		return true;
	// A file with other names elsewhere would change there too.
	return S_ISREG(info.st_mode) && info.st_nlink == 1
		&& fProtected.count(Identity{ info.st_dev, info.st_ino }) == 0;
}
