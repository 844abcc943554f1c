// How much memory an unflattened message takes beside its flattened size.
//
// First the program's own files, built as the program builds them: the
// preferences, the exit state holding a project of 1,000 sources, the
// history of 10 such projects. The figure is the heap the message holds
// once read (what malloc hands out, its own overhead included), over the
// file's size. Goal: at most 3 times.
//
// Then files anyone could write, made to cost the most per byte: fields
// of one small item each under short names, int32 and string fields named
// by a counter, one field of many empty items. Each is read from a file
// in a child process of its own, so that the peak is its own: the heap
// the message holds, and the peak memory of the process while reading,
// which also counts the bytes read. Goal: at most 8 times, either way.
//
//   build/bench/message_unflatten [MIB [FOLDER]]
//
// Default: 32 MiB per hostile file; everything is made in a scratch folder
// under /tmp (or FOLDER) and removed afterwards.

#include "project/TMRUPP.h"
#include "settings/TExitState.h"
#include "settings/TPref.h"

#include <File.h>
#include <Message.h>
#include <TypeConstants.h>

#include <FormatChecksum.h>

#include "BenchSupport.h"
#include "HistoryProjects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace fs = std::filesystem;

using namespace bench;

namespace {

const double kOwnGoal = 3;
const double kHostileGoal = 8;


// Large blocks are mapped of their own and counted apart.
size_t
heap_in_use()
{
	const struct mallinfo2 info = mallinfo2();
	return info.uordblks + info.hblkhd;
}


std::string
flatten(const BMessage& message)
{
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	if (message.Flatten(bytes.data(), ssize_t(bytes.size())) != B_OK)
		die("cannot flatten");
	return bytes;
}


// The heap an unflattened copy of bytes holds, over their size. Small
// messages are read many times over, all kept at once: blocks freed just
// before would otherwise be used again unseen. The message objects are
// made before, as they are no part of what a message holds.
double
held_ratio(const std::string& bytes)
{
	const size_t copies = std::max<size_t>(1, (size_t(1) << 20) / bytes.size());
	std::vector<BMessage> messages(copies);
	const size_t before = heap_in_use();
	for (BMessage& message : messages) {
		if (message.Unflatten(bytes.data(), ssize_t(bytes.size())) != B_OK)
			die("cannot unflatten");
	}
	const size_t held = heap_in_use() - before;
	return double(held) / double(copies) / double(bytes.size());
}


bool
report(const char* what, size_t size, double ratio, double goal)
{
	printf("  %-34s %9zu bytes: %5.2f times (goal <= %.0f: %s)\n", what, size,
		ratio, goal, ratio <= goal ? "met" : "MISSED");
	return ratio <= goal;
}


bool
measure_own_files(const std::string& folder)
{
	printf("the program's own files, the heap the message holds:\n");
	bool met = true;
	TPref pref;
	BMessage prefArchive;
	pref.Archive(&prefArchive);
	std::string bytes = flatten(prefArchive);
	met = report("preferences", bytes.size(), held_ratio(bytes), kOwnGoal)
		&& met;

	TMRUPP history;
	history.SetMaxMRUPP(kHistoryProjects);
	for (int p = 0; p < kHistoryProjects; p++)
		history.AddMRUPP(make_project(folder, p));

	TExitState state;
	history.MRUPPAt(0)->Archive(&state.fProjMsg);
	BMessage stateArchive;
	state.Archive(&stateArchive);
	bytes = flatten(stateArchive);
	met = report("exit state, 1,000 sources", bytes.size(), held_ratio(bytes),
		kOwnGoal) && met;

	BMessage historyArchive;
	history.Archive(&historyArchive);
	bytes = flatten(historyArchive);
	met = report("history, 10 x 1,000 sources", bytes.size(),
		held_ratio(bytes), kOwnGoal) && met;

	// What loading a project reads: each source record on its own.
	BMessage project;
	if (historyArchive.FindMessage("exPP", 0, &project) != B_OK)
		die("no project in the history");
	BMessage record;
	if (project.FindMessage("rxSI", 0, &record) != B_OK)
		die("no source in the project");
	bytes = flatten(record);
	met = report("one source record", bytes.size(), held_ratio(bytes),
		kOwnGoal) && met;
	return met;
}


void
append32(std::string& bytes, uint32 value)
{
	bytes.append(4, '\0');
	put32(bytes, bytes.size() - 4, value);
}


// A flattened message of about size bytes, its fields made by addField
// until it is full, then the end mark and the header's sizes.
std::string
make_message(size_t size, const std::function<void(std::string&, uint32)>&
	addField)
{
	std::string bytes(17, '\0');
	put32(bytes, 0, 'FOB1');
	put32(bytes, 12, 'pref');
	bytes[16] = 0x01;
	for (uint32 i = 0; bytes.size() + 64 < size; i++)
		addField(bytes, i);
	bytes += '\0';
	put32(bytes, 8, uint32(bytes.size()));
	put32(bytes, 4, BPrivate::format_checksum(
		reinterpret_cast<const uint8*>(bytes.data()) + 8, 9));
	return bytes;
}


const uint8 kValid = 0x01;
const uint8 kMini = 0x02;
const uint8 kFixed = 0x04;
const uint8 kSingle = 0x08;


// One byte of raw data under the shortest names there are enough of.
void
add_tiny_field(std::string& bytes, uint32 i)
{
	bytes += char(kValid | kMini | kFixed | kSingle);
	append32(bytes, B_RAW_TYPE);
	bytes += char(1);
	bytes += char(3);
	// Any byte but NUL may be in a name.
	bytes += char(1 + i % 255);
	bytes += char(1 + (i / 255) % 255);
	bytes += char(1 + (i / 255 / 255) % 255);
	bytes += char(i);
}


void
add_int32_field(std::string& bytes, uint32 i)
{
	char name[16];
	int length = snprintf(name, sizeof(name), "f%07u", i);
	bytes += char(kValid | kMini | kFixed | kSingle);
	append32(bytes, B_INT32_TYPE);
	bytes += char(4);
	bytes += char(length);
	bytes.append(name, size_t(length));
	append32(bytes, i);
}


void
add_string_field(std::string& bytes, uint32 i)
{
	char name[16];
	int length = snprintf(name, sizeof(name), "f%07u", i);
	bytes += char(kValid | kMini | kSingle);
	append32(bytes, B_STRING_TYPE);
	bytes += char(16);
	bytes += char(length);
	bytes.append(name, size_t(length));
	append32(bytes, 6);
	bytes.append("value\0\0\0\0\0\0\0", 12);
}


// One field whose items are empty: each a size word and its padding.
std::string
make_empty_items(size_t size)
{
	const uint32 count = uint32((size - 64) / 8);
	std::string bytes(17, '\0');
	put32(bytes, 0, 'FOB1');
	put32(bytes, 12, 'pref');
	bytes[16] = 0x01;
	bytes += char(kValid);
	append32(bytes, B_RAW_TYPE);
	append32(bytes, count);
	append32(bytes, count * 8);
	bytes += char(1);
	bytes += 'e';
	bytes.append(size_t(count) * 8, '\0');
	bytes += '\0';
	put32(bytes, 8, uint32(bytes.size()));
	put32(bytes, 4, BPrivate::format_checksum(
		reinterpret_cast<const uint8*>(bytes.data()) + 8, 9));
	return bytes;
}


struct Reading {
	long		peakGrowthKiB;
	size_t		held;
	status_t	status;
};


Reading
unflatten_in_child(const std::string& path)
{
	return measure_in_child<Reading>([&path]() {
		Reading reading = {};
		const long before = peak_rss_kib();
		const size_t heapBefore = heap_in_use();
		BMessage* message = new BMessage();
		{
			BFile file(path.c_str(), B_READ_ONLY);
			reading.status = message->Unflatten(&file);
		}
		reading.held = heap_in_use() - heapBefore;
		reading.peakGrowthKiB = peak_rss_kib() - before;
		delete message;
		return reading;
	});
}


bool
measure_hostile_files(const std::string& folder, size_t mib)
{
	printf("files made to cost the most, read from a file:\n");
	const std::string path = folder + "/hostile";
	struct Kind {
		const char* name;
		std::function<std::string(size_t)> make;
	};
	const Kind kinds[] = {
		{ "one byte, names of three", [](size_t size) {
			return make_message(size, add_tiny_field); } },
		{ "int32 fields", [](size_t size) {
			return make_message(size, add_int32_field); } },
		{ "string fields", [](size_t size) {
			return make_message(size, add_string_field); } },
		{ "one field of empty items", make_empty_items },
	};
	bool met = true;
	for (const Kind& kind : kinds) {
		size_t size;
		{
			std::string bytes = kind.make(mib * 1024 * 1024);
			size = bytes.size();
			write_file(path, bytes);
		}
		Reading reading = unflatten_in_child(path);
		if (reading.status != B_OK)
			die(std::string(kind.name) + ": not read");
		const double held = double(reading.held) / double(size);
		const double peak = reading.peakGrowthKiB * 1024.0 / double(size);
		printf("  %-26s %5.1f MiB: holds %5.2f times, peak %5.2f times "
			"(goal <= %.0f: %s)\n", kind.name, size / 1048576.0, held, peak,
			kHostileGoal, held <= kHostileGoal && peak <= kHostileGoal
				? "met" : "MISSED");
		met = held <= kHostileGoal && peak <= kHostileGoal && met;
	}
	unlink(path.c_str());
	return met;
}

}	// namespace


int
main(int argc, char** argv)
{
	const size_t mib = argc > 1 ? strtoul(argv[1], nullptr, 10) : 32;
	const std::string folder = make_scratch_folder(argc > 2 ? argv[2] : "/tmp",
		"pelko-bench-");
	measure_own_files(folder);
	measure_hostile_files(folder, mib);
	std::error_code error;
	fs::remove_all(folder, error);
	return 0;
}
