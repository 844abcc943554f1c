// A point in time computed from a relative timeout in microseconds, the
// way the kit's calls take them: 0 means "do not wait at all" and
// B_INFINITE_TIMEOUT (or anything too far away to matter) means "forever".
#ifndef _DEADLINE_H
#define _DEADLINE_H

#include <SupportDefs.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace BPrivate {

class Deadline {
public:
	explicit Deadline(bigtime_t timeout)
		:
		fImmediate(timeout <= 0),
		// Beyond a century the sum would overflow the clock: treat it as
		// no limit, which it is in practice.
		fInfinite(timeout >= kForever)
	{
		if (!fImmediate && !fInfinite)
			fWhen = Clock::now() + std::chrono::microseconds(timeout);
	}

	bool IsImmediate() const { return fImmediate; }

	// Waits on condition until done() answers true or the time is up;
	// answers done() at the end.
	template<typename Predicate>
	bool Wait(std::condition_variable& condition,
		std::unique_lock<std::mutex>& lock, Predicate done) const
	{
		if (fImmediate)
			return done();
		if (fInfinite) {
			condition.wait(lock, done);
			return true;
		}
		return condition.wait_until(lock, fWhen, done);
	}

	// What a wait that ran out reports.
	status_t TimeoutError() const
	{
		return fImmediate ? B_WOULD_BLOCK : B_TIMED_OUT;
	}

private:
	using Clock = std::chrono::steady_clock;
	static constexpr bigtime_t kForever = 100LL * 365 * 24 * 3600 * 1000000;

	bool				fImmediate;
	bool				fInfinite;
	Clock::time_point	fWhen;
};

}	// namespace BPrivate

#endif	// _DEADLINE_H
