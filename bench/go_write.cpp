// Go's writer (the one class behind the Go command) on many sources and on
// one large source, beside `cat` of the same files into one file. The two
// take rounds in turn, and the median of the ratios is the figure: a busy
// machine makes single runs swing widely.
//
//   build/bench/go_write [COUNT [SIZE [ROUNDS [FOLDER]]]]
//
// Defaults: 10000 files of 100 KiB, 5 rounds, a scratch folder under /tmp
// (removed afterwards); then one source of 1 GiB. Goals: a ratio of 1.0 or
// better (at least cat's throughput) and peak memory under 64 MiB.

#include "project/TRsrcPacker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

typedef std::chrono::steady_clock Clock;

const size_t kOneGiB = size_t(1) << 30;


double
seconds_since(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}


long
peak_rss_mib()
{
	struct rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_maxrss / 1024;
}


[[noreturn]] void
die(const std::string& message)
{
	fprintf(stderr, "go_write: %s\n", message.c_str());
	exit(1);
}


// Files of pseudo-random bytes, written through a buffer of at most 1 MiB
// so that making them costs no memory either.
std::vector<std::string>
make_inputs(const std::string& folder, size_t count, size_t size)
{
	std::vector<std::string> paths;
	std::vector<char> data(std::min(size, size_t(1) << 20));
	uint32_t state = 12345;
	for (size_t i = 0; i < count; i++) {
		char name[32];
		snprintf(name, sizeof(name), "/%05zu.img", i);
		paths.push_back(folder + name);
		int fd = open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		if (fd < 0)
			die("cannot write " + paths.back());
		for (size_t done = 0; done < size; done += data.size()) {
			for (char& c : data) {
				state = state * 1103515245u + 12345u;
				c = char(state >> 16);
			}
			size_t chunk = std::min(data.size(), size - done);
			if (write(fd, data.data(), chunk) != ssize_t(chunk))
				die("cannot write " + paths.back());
		}
		close(fd);
	}
	return paths;
}


// With synced, cat's output is also flushed to the disk before the clock
// stops: the guarantee Go gives, since it replaces the destination only
// once the new file is on the disk.
double
time_cat(const std::vector<std::string>& inputs, const std::string& output,
	bool synced = false)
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
	if (synced) {
		int fd = open(output.c_str(), O_RDONLY);
		if (fd < 0 || fsync(fd) != 0)
			die("cannot sync " + output);
		close(fd);
	}
	double elapsed = seconds_since(start);
	posix_spawn_file_actions_destroy(&actions);
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		die("cat failed");
	unlink(output.c_str());
	return elapsed;
}


double
time_pack(const std::vector<std::string>& inputs, const std::string& output)
{
	Clock::time_point start = Clock::now();
	TRsrcPacker packer;
	for (size_t i = 0; i < inputs.size(); i++) {
		std::string name = std::to_string(i);
		packer.AddSource(inputs[i].c_str(), int32(i), name.c_str());
	}
	status_t status = packer.Pack(output.c_str());
	double elapsed = seconds_since(start);
	if (status != B_OK)
		die("cannot pack " + std::string(packer.FailedPath()));
	unlink(output.c_str());
	return elapsed;
}


double
median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	size_t middle = values.size() / 2;
	return values.size() % 2 != 0 ? values[middle]
		: (values[middle - 1] + values[middle]) / 2;
}


void
compare(const std::string& folder, const std::vector<std::string>& inputs,
	double megabytes, int rounds)
{
	const std::string catOut = folder + "/cat.out";
	const std::string packOut = folder + "/packed.rsrc";
	// Once untimed, so that every timed run finds the inputs cached alike.
	time_cat(inputs, catOut);
	std::vector<double> ratios;
	std::vector<double> syncedRatios;
	std::vector<double> cats;
	std::vector<double> syncedCats;
	std::vector<double> packs;
	for (int round = 0; round < rounds; round++) {
		double cat = time_cat(inputs, catOut);
		double syncedCat = time_cat(inputs, catOut, true);
		double pack = time_pack(inputs, packOut);
		cats.push_back(cat);
		syncedCats.push_back(syncedCat);
		packs.push_back(pack);
		// Above 1: faster than cat.
		ratios.push_back(cat / pack);
		syncedRatios.push_back(syncedCat / pack);
		printf("  round %d: cat %6.3f s, cat and sync %6.3f s, Go %6.3f s\n",
			round + 1, cat, syncedCat, pack);
	}
	printf("  median: cat %.1f MiB/s, cat and sync %.1f MiB/s, Go %.1f MiB/s\n",
		megabytes / median(cats), megabytes / median(syncedCats),
		megabytes / median(packs));
	printf("  median ratio to cat %.2f (goal >= 1.0), to cat and sync %.2f\n",
		median(ratios), median(syncedRatios));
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
	int rounds = argc > 3 ? atoi(argv[3]) : 5;
	std::string base = argc > 4 ? argv[4] : "/tmp";
	if (count == 0 || rounds < 1)
		die("usage: go_write [COUNT [SIZE [ROUNDS [FOLDER]]]]");

	std::string folder = base + "/pelko-go-bench-XXXXXX";
	if (mkdtemp(folder.data()) == nullptr)
		die("cannot create a folder in " + base);

	{
		const double megabytes = double(count) * double(size) / (1024 * 1024);
		printf("%zu files of %zu bytes (%.0f MiB), %d rounds in turn:\n",
			count, size, megabytes, rounds);
		std::vector<std::string> inputs = make_inputs(folder, count, size);
		compare(folder, inputs, megabytes, rounds);
		printf("  peak memory so far: %ld MiB (goal < 64 MiB)\n",
			peak_rss_mib());
		remove_all(folder + "/", inputs);
		mkdir(folder.c_str(), 0700);
	}
	{
		printf("one source of 1 GiB, %d rounds in turn:\n", rounds);
		std::vector<std::string> inputs = make_inputs(folder, 1, kOneGiB);
		compare(folder, inputs, 1024, rounds);
		printf("  peak memory: %ld MiB (goal < 64 MiB)\n", peak_rss_mib());
		remove_all(folder, inputs);
	}
	return 0;
}
