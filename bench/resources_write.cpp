// Writing a large resource file from files, the way the program's Go
// command does it (each file read whole, then added), beside `cat` of the
// same files into one file.
//
//   build/bench/resources_write [COUNT [SIZE [FOLDER]]]
//
// Defaults: 10000 files of 100 KiB (1 GiB) in a scratch folder under
// /tmp, removed afterwards. Prints the time and throughput of each run, the
// ratio to cat's, and the peak resident memory of this process.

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

// As the Go command does it: open, read the whole file into a buffer, add
// it as a resource. planned: tell the set how many resources will come.
double
time_resources(const std::vector<std::string>& inputs,
	const std::string& output, bool planned)
{
	Clock::time_point start = Clock::now();
	{
		BFile file(output.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
		BResources resources(&file, true);
		if (resources.InitCheck() != B_OK)
			die("cannot start " + output);
		if (planned)
			resources.PlanResourceCount(int32(inputs.size()));
		std::vector<char> buffer;
		for (size_t i = 0; i < inputs.size(); i++) {
			BFile input(inputs[i].c_str(), B_READ_ONLY);
			off_t size = 0;
			if (input.InitCheck() != B_OK || input.GetSize(&size) != B_OK)
				die("cannot read " + inputs[i]);
			buffer.resize(size_t(size));
			if (input.ReadAt(0, buffer.data(), buffer.size())
					!= ssize_t(buffer.size())) {
				die("cannot read " + inputs[i]);
			}
			std::string name = std::to_string(i);
			status_t status = resources.AddResource('RAWT', int32(i),
				buffer.data(), buffer.size(), name.c_str());
			if (status != B_OK)
				die("cannot add " + inputs[i] + ": " + std::to_string(status));
		}
		if (resources.Sync() != B_OK)
			die("cannot write " + output);
	}
	return seconds_since(start);
}


void
check_output(const std::string& output, size_t count)
{
	BFile file(output.c_str(), B_READ_ONLY);
	BResources resources(&file);
	size_t size = 0;
	if (resources.InitCheck() != B_OK
		|| !resources.GetResourceInfo(int32(count - 1), (type_code*)NULL,
			(int32*)NULL, (const char**)NULL, &size)
		|| resources.GetResourceInfo(int32(count), (type_code*)NULL,
			(int32*)NULL, (const char**)NULL, &size)) {
		die("the written file does not hold the resources");
	}
}


}	// namespace


int
main(int argc, char** argv)
{
	size_t count = argc > 1 ? strtoul(argv[1], nullptr, 10) : 10000;
	size_t size = argc > 2 ? strtoul(argv[2], nullptr, 10) : 100 * 1024;
	std::string base = argc > 3 ? argv[3] : "/tmp";
	if (count == 0)
		die("usage: resources_write [COUNT [SIZE [FOLDER]]]");

	std::string folder = make_scratch_folder(base, "pelko-bench-");
	const double megabytes = double(count) * double(size) / (1024 * 1024);
	printf("%zu files of %zu bytes (%.0f MiB) in %s\n", count, size,
		megabytes, folder.c_str());
	std::vector<std::string> inputs = make_inputs(folder, count, size);
	std::vector<std::string> outputs = { folder + "/cat.out",
		folder + "/planned.rsrc", folder + "/unplanned.rsrc" };

	// Once untimed, so that every timed run finds the inputs cached alike.
	time_cat(inputs, outputs[0]);
	double cat = time_cat(inputs, outputs[0]);
	unlink(outputs[0].c_str());
	printf("cat                      %7.3f s  %8.1f MiB/s\n", cat,
		megabytes / cat);

	double planned = time_resources(inputs, outputs[1], true);
	check_output(outputs[1], count);
	unlink(outputs[1].c_str());
	printf("BResources, count known  %7.3f s  %8.1f MiB/s  %.2f of cat\n",
		planned, megabytes / planned, cat / planned);

	double unplanned = time_resources(inputs, outputs[2], false);
	check_output(outputs[2], count);
	unlink(outputs[2].c_str());
	printf("BResources, count unknown%7.3f s  %8.1f MiB/s  %.2f of cat\n",
		unplanned, megabytes / unplanned, cat / unplanned);

	printf("peak resident memory     %7.1f MiB\n", peak_rss_kib() / 1024.0);
	remove_all(folder, inputs);
	return 0;
}
