#include "common/NamedPipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelko_test {

namespace {

constexpr auto kTimeout = std::chrono::seconds(20);

}	// namespace


NamedPipe::NamedPipe(const std::string& path)
	:
	fPath(path),
	fDescriptor(-1)
{
	EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
	// Not handed to the programs the test starts: an end they held would
	// keep a reader waiting after the test is gone.
	fDescriptor = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
	EXPECT_GE(fDescriptor, 0) << path;
}


NamedPipe::~NamedPipe()
{
	if (fDescriptor >= 0)
		close(fDescriptor);
}


bool
NamedPipe::WaitForBytes(int count)
{
	const auto deadline = std::chrono::steady_clock::now() + kTimeout;
	while (count > 0 && std::chrono::steady_clock::now() < deadline) {
		pollfd readable = { fDescriptor, POLLIN, 0 };
		poll(&readable, 1, 1000);
		char seen[16];
		const ssize_t got = read(fDescriptor, seen,
			std::min(sizeof(seen), size_t(count)));
		if (got > 0)
			count -= int(got);
	}
	return count <= 0;
}


bool
NamedPipe::WriteLine()
{
	return write(fDescriptor, "\n", 1) == 1;
}

}	// namespace pelko_test
