// Unflattening a large settings file of many small fields, as a hostile or
// a runaway one would be: the peak memory it takes beside the file's size,
// and the time.
//
//   build/bench/message_unflatten [MIB [FOLDER]]
//
// Default: 64 MiB of int32 fields named by a counter ("f1234567"), and as
// much again of string fields; the file is made in a scratch folder under
// /tmp (or FOLDER) and removed afterwards. Each reading runs in a child
// process, so that its peak memory is its own. The figure counts the
// flattened bytes read into memory as well as the message built from them.
//
// What to expect: a field of one small item costs about a hundred bytes
// in memory (the field, its place in the list and in the name index)
// beside the 19 to 31 it takes flattened, so such a file peaks at about
// seven times its size; fields of larger items come closer to once.

#include <File.h>
#include <Message.h>
#include <TypeConstants.h>

#include <FormatChecksum.h>

#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

using namespace bench;

namespace {

void
append32(std::string& bytes, uint32 value)
{
	bytes.append(4, '\0');
	put32(bytes, bytes.size() - 4, value);
}


// A flattened message of about size bytes: one field after the other,
// each a single item in the short form.
std::string
make_message(size_t size, bool strings)
{
	std::string bytes(17, '\0');
	append32(bytes, 0);
	bytes.resize(17);
	put32(bytes, 0, 'FOB1');
	put32(bytes, 12, 'pref');
	bytes[16] = 0x01;
	char name[16];
	for (uint32 i = 0; bytes.size() + 32 < size; i++) {
		int length = snprintf(name, sizeof(name), "f%07u", i);
		if (strings) {
			// A variable-size item: its size word, the text, padding.
			bytes += char(0x01 | 0x02 | 0x08);
			append32(bytes, B_STRING_TYPE);
			bytes += char(16);
			bytes += char(length);
			bytes.append(name, size_t(length));
			append32(bytes, 6);
			bytes.append("value\0\0\0\0\0\0\0", 12);
		} else {
			bytes += char(0x01 | 0x02 | 0x04 | 0x08);
			append32(bytes, B_INT32_TYPE);
			bytes += char(4);
			bytes += char(length);
			bytes.append(name, size_t(length));
			append32(bytes, i);
		}
	}
	bytes += '\0';
	put32(bytes, 8, uint32(bytes.size()));
	put32(bytes, 4, BPrivate::format_checksum(
		reinterpret_cast<const uint8*>(bytes.data()) + 8, 9));
	return bytes;
}


struct Reading {
	double		seconds;
	long		peakGrowthKiB;
	status_t	status;
	int32		fields;
};


Reading
unflatten_in_child(const std::string& path)
{
	return measure_in_child<Reading>([&path]() {
		const long before = peak_rss_kib();
		Clock::time_point start = Clock::now();
		Reading reading = {};
		{
			BFile file(path.c_str(), B_READ_ONLY);
			BMessage message;
			reading.status = message.Unflatten(&file);
			reading.fields = message.CountNames(B_ANY_TYPE);
			reading.peakGrowthKiB = peak_rss_kib() - before;
		}
		reading.seconds = seconds_since(start);
		return reading;
	});
}

}	// namespace


int
main(int argc, char** argv)
{
	const size_t mib = argc > 1 ? strtoul(argv[1], nullptr, 10) : 64;
	std::string folder = argc > 2 ? argv[2] : "";
	bool scratch = folder.empty();
	if (scratch)
		folder = make_scratch_folder("/tmp", "pelko-bench-");
	const std::string path = folder + "/settings";

	for (bool strings : { false, true }) {
		double fileMiB;
		{
			std::string bytes = make_message(mib * 1024 * 1024, strings);
			fileMiB = bytes.size() / 1048576.0;
			write_file(path, bytes);
		}
		Reading reading = unflatten_in_child(path);
		printf("%s fields: file of %.1f MiB, %d fields: peak memory grew by "
			"%.1f MiB (%.2f times the file) in %.2f s%s\n",
			strings ? "string" : "int32", fileMiB, int(reading.fields),
			reading.peakGrowthKiB / 1024.0,
			reading.peakGrowthKiB / 1024.0 / fileMiB, reading.seconds,
			reading.status == B_OK ? "" : " -- NOT READ");
	}
	unlink(path.c_str());
	if (scratch)
		rmdir(folder.c_str());
	return 0;
}
