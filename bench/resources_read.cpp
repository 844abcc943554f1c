// Reading hostile resource files: the time to refuse an info table of
// 2 MiB of empty blocks (the goal: under 50 ms), and the peak memory of
// reading a file whose index holds 96 MiB of slots no info names, beside
// the file's size.
//
//   build/bench/resources_read [FOLDER]
//
// The files are made in a scratch folder under /tmp (or FOLDER) and
// removed afterwards. Each reading runs in a child process, so that its
// peak memory is its own.

#include <File.h>
#include <Resources.h>

#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

using namespace bench;

namespace {

const uint32 kResourcesMagic = 0x444f1000;
const size_t kHeaderSize = 0x44;
const size_t kIndexHeaderSize = 132;
const size_t kEntrySize = 12;


// A standalone file: the headers, an index of slotCount slots (the first
// named by the info table), and an info table of the given blocks.
std::string
make_file(size_t slotCount, size_t emptyBlocks)
{
	const size_t start = 4;
	const size_t indexSize = kIndexHeaderSize + slotCount * kEntrySize;
	const size_t infoOffset = kHeaderSize + indexSize;
	std::string bytes = "RS";
	bytes.append(2, '\0');
	bytes.append(kHeaderSize + indexSize, '\0');
	put32(bytes, start, kResourcesMagic);
	const size_t indexHeader = start + kHeaderSize;
	put32(bytes, indexHeader + 4 * 1, uint32(indexSize));
	put32(bytes, indexHeader + 4 * 30, uint32(infoOffset));
	for (size_t i = 0; i < slotCount; i++) {
		// Every slot points at the one byte of data after the table.
		put32(bytes, indexHeader + kIndexHeaderSize + i * kEntrySize, 0);
		put32(bytes, indexHeader + kIndexHeaderSize + i * kEntrySize + 4, 0);
	}

	std::string table;
	for (size_t i = 0; i < emptyBlocks; i++)
		table += std::string("WTAR") + std::string(8, '\xff');
	if (slotCount > 0) {
		table += "WTAR";
		table += std::string("\x01\0\0\0\x01\0\0\0\x02\0x\0", 12);
		table += std::string(8, '\xff');
	}
	// A torn end: the reader refuses the table only after walking it.
	if (emptyBlocks > 0)
		table += "xx";
	put32(bytes, indexHeader + 4 * 31, uint32(table.size()));
	return bytes + table;
}


struct Reading {
	double		milliseconds;
	long		peakGrowthKiB;
	status_t	status;
};


// Reads path in a child; answers the time, the growth of its peak memory
// and the status.
Reading
read_in_child(const std::string& path)
{
	return measure_in_child<Reading>([&path]() {
		const long before = peak_rss_kib();
		Clock::time_point start = Clock::now();
		BFile file(path.c_str(), B_READ_ONLY);
		BResources resources;
		Reading reading = {};
		reading.status = resources.SetTo(&file);
		reading.milliseconds = ms_since(start);
		reading.peakGrowthKiB = peak_rss_kib() - before;
		return reading;
	});
}

}	// namespace


int
main(int argc, char** argv)
{
	std::string folder = argc > 1 ? argv[1] : "";
	bool scratch = folder.empty();
	if (scratch)
		folder = make_scratch_folder("/tmp", "pelko-bench-");

	const std::string blocksPath = folder + "/empty-blocks.rsrc";
	std::string bytes = make_file(0, 2 * 1024 * 1024 / 12);
	write_file(blocksPath, bytes);
	std::vector<double> times;
	status_t status = B_OK;
	for (int round = 0; round < 5; round++) {
		Reading reading = read_in_child(blocksPath);
		times.push_back(reading.milliseconds);
		status = reading.status;
	}
	printf("info table of empty blocks, %.1f MiB: refused in %.2f ms "
		"(median of 5; goal < 50 ms)%s\n", bytes.size() / 1048576.0,
		median(times),
		status == B_OK ? " -- NOT REFUSED" : "");

	const std::string indexPath = folder + "/big-index.rsrc";
	bytes = make_file(96 * 1024 * 1024 / kEntrySize, 0);
	write_file(indexPath, bytes);
	const double fileMiB = bytes.size() / 1048576.0;
	bytes = std::string();
	bytes.shrink_to_fit();
	Reading reading = read_in_child(indexPath);
	printf("index of 96 MiB, file of %.1f MiB: peak memory grew by %.1f MiB "
		"(%.2f times the file) in %.0f ms\n", fileMiB,
		reading.peakGrowthKiB / 1024.0, reading.peakGrowthKiB / 1024.0
			/ fileMiB, reading.milliseconds);

	unlink(blocksPath.c_str());
	unlink(indexPath.c_str());
	if (scratch)
		rmdir(folder.c_str());
	return 0;
}
