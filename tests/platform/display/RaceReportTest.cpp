// The thread sanitizer's build leaves the text libraries' own races out of
// its reports (platform/interface/FontEngine.cpp). This keeps that
// exception from hiding ours: a child draws into an image with cairo on
// one thread while another thread reads the image without any lock, as a
// display copying a window's image unguarded would, and the child must die
// of the sanitizer's report of that race. Other builds have no such
// report to wait for, so the test exists only in that build.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <sys/wait.h>

#include <cairo/cairo.h>

#include <Font.h>

#if defined(__has_feature)
#	if __has_feature(thread_sanitizer)
#		define PELKO_THREAD_SANITIZER 1
#	endif
#endif
#if defined(__SANITIZE_THREAD__)
#	define PELKO_THREAD_SANITIZER 1
#endif

#if defined(PELKO_THREAD_SANITIZER)
namespace {

constexpr int kSize = 64;


// The window's side: a picture drawn through cairo's own copy of an
// image's pixels, the way a view draws a bitmap into a shape.
void
draw_picture(cairo_surface_t* image, cairo_surface_t* picture)
{
	cairo_t* context = cairo_create(image);
	cairo_set_source_surface(context, picture, 0, 0);
	cairo_arc(context, kSize / 2, kSize / 2, kSize / 2 - 2, 0, 6.2832);
	cairo_fill(context);
	cairo_destroy(context);
	cairo_surface_flush(image);
}


[[noreturn]] void
race_on_an_image()
{
	// The text libraries as every window uses them, so that the
	// sanitizer's exceptions for them are those of the program.
	BFont font;
	font.StringWidth("race");

	cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24,
		kSize, kSize);
	cairo_surface_t* picture = cairo_image_surface_create(
		CAIRO_FORMAT_RGB24, kSize, kSize);
	// Counted without ordering anything: the sanitizer sees no
	// synchronisation between the drawing and the reading.
	std::atomic<int> drawn = 0;
	std::thread window([&] {
		for (int round = 0; round < 20; round++) {
			draw_picture(image, picture);
			drawn.fetch_add(1, std::memory_order_relaxed);
		}
	});
	while (drawn.load(std::memory_order_relaxed) == 0)
		std::this_thread::yield();
	const volatile unsigned char* bits = cairo_image_surface_get_data(image);
	unsigned sum = 0;
	for (int i = 0; i < kSize * kSize * 4; i++)
		sum += bits[i];
	window.join();
	// With the race seen the sanitizer makes this exit fail.
	std::exit(sum == 0xffffffffu ? 2 : 0);
}


bool
failed(int status)
{
	return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

}	// namespace


TEST(RaceReportTest, ARaceOnAnImageCairoDrawsIsReported)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(race_on_an_image(), failed,
		"ThreadSanitizer: data race");
}
#endif
