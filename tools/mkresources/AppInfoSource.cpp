/*
 * Reads the application's identity settings and lays out its version record. The constructor
 * splits each line into a keyword and a value and checks the value by its keyword. It then demands
 * that all six settings were seen. The first error throws, so VersionRecord can rely on texts that
 * fit their fields.
 */
#include "AppInfoSource.h"

#include "SourceFile.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

const size_t kShortInfoSize = 64;
const size_t kLongInfoSize = 256;
const size_t kMaxSignatureSize = 255;


void
append_le32(std::vector<uint8>& bytes, uint32 value)
{
	// The lowest byte goes first whatever the host's byte order: 0x01020304 is stored as 04 03 02
	// 01.
	for (int shift = 0; shift < 32; shift += 8)
		bytes.push_back(uint8(value >> shift));
}


void
append_text(std::vector<uint8>& bytes, const std::string& text, size_t size)
{
	for (size_t i = 0; i < size; i++)
		bytes.push_back(i < text.size() ? uint8(text[i]) : 0);
}

}	// namespace


AppInfoSource::AppInfoSource(const std::string& path)
{
	SourceFile source(path);
	std::set<std::string> seen;
	for (const SourceFile::Line& line : source.Lines()) {
		std::string value;
		std::string key = SourceFile::FirstWord(line.text, &value);
		if (!seen.insert(key).second)
			source.Fail(line, key + " given twice");
		// Quoted gets the value alone but with the original line number, so its errors still point
		// into the file; at counts from the start of the value.
		SourceFile::Line valueLine = { line.number, value };
		size_t at = 0;
		if (key == "signature" || key == "type") {
			if (value.empty() || value.size() > kMaxSignatureSize
				|| value.find_first_of(" \t") != std::string::npos) {
				source.Fail(line, "a MIME type expected");
			}
			(key == "signature" ? fSignature : fFileType) = value;
		} else if (key == "flags") {
			char extra;
			// The trailing %c matches only when something other than blanks follows the number, so
			// "1" converts one item and passes, while "1 x" converts two and fails.
			if (sscanf(value.c_str(), "%" SCNu32 " %c", &fFlags, &extra) != 1)
				source.Fail(line, "a number expected");
		} else if (key == "version") {
			char extra;
			if (sscanf(value.c_str(),
					"%" SCNu32 " %" SCNu32 " %" SCNu32 " %" SCNu32 " %" SCNu32
					" %c", &fVersion[0], &fVersion[1], &fVersion[2],
					&fVersion[3], &fVersion[4], &extra) != 5) {
				source.Fail(line, "five numbers expected");
			}
		} else if (key == "short_info" || key == "long_info") {
			std::string text = source.Quoted(valueLine, &at);
			size_t limit = key == "short_info" ? kShortInfoSize : kLongInfoSize;
			if (at != value.size())
				source.Fail(line, "nothing may follow the closing quote");
			// The limit leaves room for a closing NUL: 63 or 255 bytes, counted after the escapes
			// are decoded.
			if (text.size() >= limit) {
				source.Fail(line, key + " holds at most "
					+ std::to_string(limit - 1) + " bytes");
			}
			(key == "short_info" ? fShortInfo : fLongInfo) = text;
		} else {
			source.Fail(line, "unknown setting '" + key + "'");
		}
	}
	for (const char* key : { "signature", "type", "flags", "version",
			"short_info", "long_info" }) {
		if (seen.count(key) == 0)
			source.Fail(std::string("the setting ") + key + " is missing");
	}
}


std::vector<uint8>
AppInfoSource::VersionRecord() const
{
	std::vector<uint8> record;
	for (uint32 number : fVersion)
		append_le32(record, number);
	append_text(record, fShortInfo, kShortInfoSize);
	append_text(record, fLongInfo, kLongInfoSize);
	return record;
}
