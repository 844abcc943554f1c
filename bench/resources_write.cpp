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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

typedef std::chrono::steady_clock Clock;


double
seconds_since(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}


long
peak_rss_kib()
{
	struct rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_maxrss;
}


[[noreturn]] void
die(const std::string& message)
{
	fprintf(stderr, "resources_write: %s\n", message.c_str());
	exit(1);
}


std::vector<std::string>
make_inputs(const std::string& folder, size_t count, size_t size)
{
	std::vector<std::string> paths;
	std::vector<char> data(size);
	uint32_t state = 12345;
	for (size_t i = 0; i < count; i++) {
		for (char& c : data) {
			state = state * 1103515245u + 12345u;
			c = char(state >> 16);
		}
		char name[32];
		snprintf(name, sizeof(name), "/%05zu.img", i);
		paths.push_back(folder + name);
		int fd = open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		if (fd < 0 || write(fd, data.data(), size) != ssize_t(size)
			|| close(fd) != 0) {
			die("cannot write " + paths.back());
		}
	}
	return paths;
}


double
time_cat(const std::vector<std::string>& inputs, const std::string& output)
{
	std::vector<char*> argv = { const_cast<char*>("cat") };
	for (const std::string& path : inputs)
		argv.push_back(const_cast<char*>(path.c_str()));
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
		O_WRONLY | O_CREAT | O_TRUNC, 0600);

	Clock::time_point start = Clock::now();
	pid_t pid;
	if (posix_spawnp(&pid, "cat", &actions, nullptr, argv.data(), environ) != 0)
		die("cannot run cat");
	int status = 0;
	waitpid(pid, &status, 0);
	double elapsed = seconds_since(start);
	posix_spawn_file_actions_destroy(&actions);
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		die("cat failed");
	return elapsed;
}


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


void
remove_all(const std::string& folder, const std::vector<std::string>& paths)
{
	for (const std::string& path : paths)
		unlink(path.c_str());
	rmdir(folder.c_str());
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

	std::string folder = base + "/pelko-bench-XXXXXX";
	if (mkdtemp(folder.data()) == nullptr)
		die("cannot create a folder in " + base);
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
