// What the benchmarks share: the clock, the memory figure, the scratch
// files of pseudo-random bytes, the programs timed from outside and the
// readings taken in a child process.
#ifndef BENCH_SUPPORT_H
#define BENCH_SUPPORT_H

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <libgen.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

typedef std::chrono::steady_clock Clock;


inline double
seconds_since(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}


inline double
ms_since(Clock::time_point start)
{
	return std::chrono::duration<double, std::milli>(Clock::now() - start)
		.count();
}


inline long
peak_rss_kib()
{
	struct rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_maxrss;
}


[[noreturn]] inline void
die(const std::string& message)
{
	fprintf(stderr, "%s: %s\n", program_invocation_short_name,
		message.c_str());
	exit(1);
}


// The build's rsrc: the top of the build, above this program's folder;
// the benchmark ends when it is not built.
inline std::string
built_rsrc()
{
	char self[4096];
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (length <= 0)
		die("cannot find this program's folder");
	self[length] = '\0';
	const std::string rsrc = std::string(dirname(dirname(self))) + "/rsrc";
	if (access(rsrc.c_str(), X_OK) != 0)
		die("no " + rsrc + ": build it first");
	return rsrc;
}


// A fresh folder base/<prefix>XXXXXX, for the benchmark to remove again.
inline std::string
make_scratch_folder(const std::string& base, const std::string& prefix)
{
	std::string folder = base + "/" + prefix + "XXXXXX";
	if (mkdtemp(folder.data()) == nullptr)
		die("cannot create a folder in " + base);
	return folder;
}


inline void
write_file(const std::string& path, const std::string& bytes)
{
	FILE* file = fopen(path.c_str(), "wb");
	if (file == nullptr || fwrite(bytes.data(), 1, bytes.size(), file)
			!= bytes.size() || fclose(file) != 0) {
		die("cannot write " + path);
	}
}


// Files of pseudo-random bytes, written through a buffer of at most 1 MiB
// so that making them costs no memory either. The same seed each time, so
// every run packs the same bytes.
inline std::vector<std::string>
make_inputs(const std::string& folder, size_t count, size_t size,
	const char* extension = ".img")
{
	std::vector<std::string> paths;
	std::vector<char> data(std::min(size, size_t(1) << 20));
	uint32_t state = 12345;
	for (size_t i = 0; i < count; i++) {
		char name[32];
		snprintf(name, sizeof(name), "/%05zu%s", i, extension);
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
		if (close(fd) != 0)
			die("cannot write " + paths.back());
	}
	return paths;
}


inline void
remove_all(const std::string& folder, const std::vector<std::string>& paths)
{
	for (const std::string& path : paths)
		unlink(path.c_str());
	rmdir(folder.c_str());
}


// Runs the program on the arguments and answers the time until it ended.
// Its standard output goes into stdoutPath when one is given; syncPath,
// when given, is flushed to the disk before the clock stops, the guarantee
// a program gives that replaces its file only once the new one is durable.
inline double
time_program(const std::string& program, std::vector<std::string> arguments,
	const std::string& stdoutPath, const std::string& syncPath)
{
	std::vector<char*> argv = { const_cast<char*>(program.c_str()) };
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (!stdoutPath.empty()) {
		posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
			stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	}

	Clock::time_point start = Clock::now();
	pid_t pid;
	if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(),
			environ) != 0) {
		die("cannot run " + program);
	}
	int status = 0;
	waitpid(pid, &status, 0);
	if (!syncPath.empty()) {
		int fd = open(syncPath.c_str(), O_RDONLY);
		if (fd < 0 || fsync(fd) != 0)
			die("cannot sync " + syncPath);
		close(fd);
	}
	double elapsed = seconds_since(start);
	posix_spawn_file_actions_destroy(&actions);
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		die(program + " failed");
	return elapsed;
}


// cat of the inputs into output: the peer a writer of one large file is
// measured against.
inline double
time_cat(const std::vector<std::string>& inputs, const std::string& output,
	bool synced = false)
{
	return time_program("cat", inputs, output, synced ? output : "");
}


inline double
median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	const size_t middle = values.size() / 2;
	return values.size() % 2 != 0 ? values[middle]
		: (values[middle - 1] + values[middle]) / 2;
}


// Little-endian, as the formats under test store their words.
inline void
put32(std::string& bytes, size_t at, uint32_t value)
{
	for (int i = 0; i < 4; i++)
		bytes[at + i] = char(value >> (8 * i));
}


// Runs measure in a child process, so that the peak memory it sees is its
// own and not what the parent built before, and answers the Reading it
// sends back through a pipe.
template<typename Reading, typename Measure>
Reading
measure_in_child(Measure measure)
{
	static_assert(std::is_trivially_copyable_v<Reading>,
		"a reading crosses the pipe as plain bytes");
	int channel[2];
	if (pipe(channel) != 0)
		die("cannot make a pipe");
	pid_t pid = fork();
	if (pid < 0)
		die("cannot start a child");
	if (pid == 0) {
		close(channel[0]);
		Reading reading = measure();
		_exit(write(channel[1], &reading, sizeof(reading))
			== ssize_t(sizeof(reading)) ? 0 : 1);
	}
	close(channel[1]);
	Reading reading = {};
	ssize_t got = read(channel[0], &reading, sizeof(reading));
	close(channel[0]);
	waitpid(pid, nullptr, 0);
	if (got != ssize_t(sizeof(reading)))
		die("the child sent no reading");
	return reading;
}

}	// namespace bench

#endif	// BENCH_SUPPORT_H
