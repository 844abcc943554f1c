// rsrc pack, the command a script runs, beside `cat` of the same files into
// one file: both are programs started afresh each round, so the figure
// holds the start-up and the argument handling too. The two take rounds in
// turn and the median of the ratios is the figure.
//
//   build/bench/rsrc_pack [COUNT [SIZE [ROUNDS [FOLDER]]]]
//
// Defaults: 10000 files of 100 KiB, 5 rounds, a scratch folder under /tmp
// (removed afterwards). Goal: a ratio of 1.0 or better. Since pack makes
// its file durable before it replaces the old one, cat followed by a sync
// of its output is shown as well.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <libgen.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

typedef std::chrono::steady_clock Clock;


[[noreturn]] void
die(const std::string& message)
{
	fprintf(stderr, "rsrc_pack: %s\n", message.c_str());
	exit(1);
}


// The build's rsrc: the top of the build, above this program's folder.
std::string
rsrc_path()
{
	char self[4096];
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (length <= 0)
		die("cannot find this program's folder");
	self[length] = '\0';
	return std::string(dirname(dirname(self))) + "/rsrc";
}


std::vector<std::string>
make_inputs(const std::string& folder, size_t count, size_t size)
{
	std::vector<std::string> paths;
	std::vector<char> data(size);
	uint32_t state = 12345;
	for (size_t i = 0; i < count; i++) {
		char name[32];
		snprintf(name, sizeof(name), "/%05zu.png", i);
		paths.push_back(folder + name);
		for (char& c : data) {
			state = state * 1103515245u + 12345u;
			c = char(state >> 16);
		}
		int fd = open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		if (fd < 0 || write(fd, data.data(), size) != ssize_t(size))
			die("cannot write " + paths.back());
		close(fd);
	}
	return paths;
}


// Runs the program on the arguments, its output (when given) into output.
double
time_program(const std::string& program, std::vector<std::string> arguments,
	const std::string& output, bool syncOutput)
{
	std::vector<char*> argv = { const_cast<char*>(program.c_str()) };
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (program == "cat") {
		posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
			output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	}

	Clock::time_point start = Clock::now();
	pid_t pid;
	if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(),
			environ) != 0) {
		die("cannot run " + program);
	}
	int status = 0;
	waitpid(pid, &status, 0);
	if (syncOutput) {
		int fd = open(output.c_str(), O_RDONLY);
		if (fd < 0 || fsync(fd) != 0)
			die("cannot sync " + output);
		close(fd);
	}
	const double elapsed
		= std::chrono::duration<double>(Clock::now() - start).count();
	posix_spawn_file_actions_destroy(&actions);
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		die(program + " failed");
	unlink(output.c_str());
	return elapsed;
}


double
median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	const size_t middle = values.size() / 2;
	return values.size() % 2 != 0 ? values[middle]
		: (values[middle - 1] + values[middle]) / 2;
}

}	// namespace


int
main(int argc, char** argv)
{
	const size_t count = argc > 1 ? strtoul(argv[1], nullptr, 10) : 10000;
	const size_t size = argc > 2 ? strtoul(argv[2], nullptr, 10) : 100 * 1024;
	const int rounds = argc > 3 ? atoi(argv[3]) : 5;
	const std::string base = argc > 4 ? argv[4] : "/tmp";
	if (count == 0 || rounds < 1)
		die("usage: rsrc_pack [COUNT [SIZE [ROUNDS [FOLDER]]]]");
	const std::string rsrc = rsrc_path();
	if (access(rsrc.c_str(), X_OK) != 0)
		die("no " + rsrc + ": build it first");

	std::string folder = base + "/pelko-pack-bench-XXXXXX";
	if (mkdtemp(folder.data()) == nullptr)
		die("cannot create a folder in " + base);
	const double megabytes = double(count) * double(size) / (1024 * 1024);
	printf("rsrc pack of %zu files of %zu bytes (%.0f MiB), %d rounds in "
		"turn:\n", count, size, megabytes, rounds);
	const std::vector<std::string> inputs = make_inputs(folder, count, size);
	const std::string catOut = folder + "/cat.out";
	const std::string packOut = folder + "/packed.rsrc";
	std::vector<std::string> packArguments = { "pack", packOut };
	packArguments.insert(packArguments.end(), inputs.begin(), inputs.end());

	// Once untimed, so that every timed run finds the inputs cached alike.
	time_program("cat", inputs, catOut, false);
	std::vector<double> cats, syncedCats, packs, ratios, syncedRatios;
	for (int round = 0; round < rounds; round++) {
		const double cat = time_program("cat", inputs, catOut, false);
		const double syncedCat = time_program("cat", inputs, catOut, true);
		const double pack = time_program(rsrc, packArguments, packOut, false);
		cats.push_back(cat);
		syncedCats.push_back(syncedCat);
		packs.push_back(pack);
		// Above 1: faster than cat.
		ratios.push_back(cat / pack);
		syncedRatios.push_back(syncedCat / pack);
		printf("  round %d: cat %6.3f s, cat and sync %6.3f s, rsrc pack "
			"%6.3f s\n", round + 1, cat, syncedCat, pack);
	}
	printf("  median: cat %.1f MiB/s, cat and sync %.1f MiB/s, rsrc pack "
		"%.1f MiB/s\n", megabytes / median(cats),
		megabytes / median(syncedCats), megabytes / median(packs));
	printf("  median ratio to cat %.2f (goal >= 1.0), to cat and sync %.2f\n",
		median(ratios), median(syncedRatios));

	for (const std::string& path : inputs)
		unlink(path.c_str());
	rmdir(folder.c_str());
	return 0;
}
