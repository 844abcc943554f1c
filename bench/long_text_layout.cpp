// Laying out long texts in a text view, as a project name of a hostile or
// a damaged settings file would be: the time and the peak memory for each
// length, and the time per megabyte, which stays level when the work grows
// with the length and not its square.
//
//   build/bench/long_text_layout [LONGEST_MIB]
//
// Default: names of 16 KiB, 64 KiB, 1 MiB and 60 MiB of words. Each is
// laid out in a child process, so that its peak memory is its own; the
// figure beside the time is how much the peak grew by.
//
// What to expect: each byte keeps the x where it lies (four bytes) beside
// itself, and the text engine holds one piece of the text at a time, so a
// name peaks at about five times its length, and a megabyte takes a
// fraction of a second.

#include <TextView.h>

#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace bench;

namespace {

std::string
words(size_t size)
{
	const std::string unit = "pictures of the harbour ";
	std::string text;
	text.reserve(size + unit.size());
	while (text.size() + unit.size() <= size)
		text += unit;
	return text;
}


// In a child: lays the text out once and reports the seconds and the
// growth of the peak memory through the pipe.
void
measure_in_child(size_t size, int pipeOut)
{
	const std::string text = words(size);
	BTextView view(BRect(0, 0, 399, 19), "name", BRect(0, 0, 399, 19),
		B_FOLLOW_NONE, 0);
	view.SetWordWrap(false);
	const long before = peak_rss_kib();
	const Clock::time_point start = Clock::now();
	view.SetText(text.c_str(), int32(text.size()));
	view.Select(view.TextLength(), view.TextLength());
	view.ScrollToSelection();
	double figures[2] = { seconds_since(start),
		double(peak_rss_kib() - before) };
	if (write(pipeOut, figures, sizeof(figures)) != sizeof(figures))
		_exit(1);
	_exit(0);
}

}	// namespace


int
main(int argc, char** argv)
{
	const size_t longest = argc > 1 ? size_t(atol(argv[1])) : 60;
	std::vector<size_t> sizes = { 16 * 1024, 64 * 1024, 1024 * 1024 };
	if (longest > 1)
		sizes.push_back(longest * 1024 * 1024);

	for (size_t size : sizes) {
		int fds[2];
		if (pipe(fds) != 0)
			die("no pipe");
		const pid_t child = fork();
		if (child == 0) {
			close(fds[0]);
			measure_in_child(size, fds[1]);
		}
		close(fds[1]);
		double figures[2] = {};
		const bool read = ::read(fds[0], figures, sizeof(figures))
			== sizeof(figures);
		close(fds[0]);
		int status = 0;
		waitpid(child, &status, 0);
		if (!read)
			die("the child did not report");
		const double mib = double(size) / (1024 * 1024);
		printf("%10.3f MiB: %8.3f s, %8.3f s per MiB, peak memory grew by "
			"%.1f MiB (%.1f times the text)\n", mib, figures[0],
			figures[0] / mib, figures[1] / 1024, figures[1] / 1024 / mib);
	}
	return 0;
}
