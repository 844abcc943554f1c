#include "FontEngine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <dlfcn.h>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

// The text libraries (fontconfig, pango with its worker threads, glib,
// harfbuzz, cairo's font code) are not built for the sanitizers: they
// synchronise through futexes and atomics the thread sanitizer cannot see,
// and fontconfig keeps its caches until the process ends. Their own
// insides are left out of the sanitizers' reports; our calls into them
// stay under sTextLock below.
#if defined(__has_feature)
#	if __has_feature(thread_sanitizer)
#		define PELKO_THREAD_SANITIZER 1
#	endif
#	if __has_feature(address_sanitizer)
#		define PELKO_ADDRESS_SANITIZER 1
#	endif
#endif
#if defined(__SANITIZE_THREAD__)
#	define PELKO_THREAD_SANITIZER 1
#endif
#if defined(__SANITIZE_ADDRESS__)
#	define PELKO_ADDRESS_SANITIZER 1
#endif

#if defined(PELKO_THREAD_SANITIZER)
// The longest history the sanitizer keeps: the report filter below must
// see both sides of a race, and with the default history the earlier side
// is often lost by the time a window draws again ("failed to restore the
// stack"), which leaves a race inside cairo looking like one of ours.
extern "C" const char*
__tsan_default_options()
{
	return "history_size=7";
}


extern "C" const char*
__tsan_default_suppressions()
{
	// fontconfig keeps caches shared by every thread behind atomics of its
	// own and touches nothing of ours: its calls stay out of sight. cairo
	// takes its font cache's lock and a font's own in either order as it
	// hands out and retires fonts, both locks its own and never held
	// around a call of ours.
	return "called_from_lib:libfontconfig.so\n"
		"deadlock:libcairo.so\n";
}


// The sanitizer's reports of races that are the text libraries' own, and
// only those: both accesses made inside them (cairo, for one, hands the
// objects one thread freed to the next thread that asks, through atomics
// the sanitizer cannot see in a library built without it). A race where
// one side is our code, a window's drawing against a display's copy of
// the image say, is reported.
extern "C" {
void*	__tsan_get_current_report();
int		__tsan_get_report_data(void* report, const char** description,
			int* count, int* stackCount, int* mopCount, int* locationCount,
			int* mutexCount, int* threadCount, int* uniqueTidCount,
			void** sleepTrace, unsigned long traceSize);
int		__tsan_get_report_mop(void* report, unsigned long index, int* tid,
			void** address, int* size, int* write, int* atomic, void** trace,
			unsigned long traceSize);
}

namespace {

// Plain code: it runs inside the sanitizer's report.
__attribute__((no_sanitize("thread"))) bool
contains(const char* text, const char* part)
{
	for (; *text != '\0'; text++) {
		const char* a = text;
		const char* b = part;
		while (*b != '\0' && *a == *b) {
			a++;
			b++;
		}
		if (*b == '\0')
			return true;
	}
	return false;
}


__attribute__((no_sanitize("thread"))) const char*
library_of(void* pc)
{
	Dl_info info;
	if (dladdr(pc, &info) == 0 || info.dli_fname == nullptr)
		return "";
	return info.dli_fname;
}


// Whether the access was made inside one of the text libraries: the first
// caller outside the sanitizer's own interceptors is theirs.
__attribute__((no_sanitize("thread"))) bool
made_by_text_library(void* report, unsigned long index)
{
	static const char* const kLibraries[] = { "/libcairo.so",
		"/libpixman-1.so", "/libpango-1.0.so", "/libpangocairo-1.0.so",
		"/libpangoft2-1.0.so", "/libfontconfig.so", "/libglib-2.0.so",
		"/libgobject-2.0.so", "/libharfbuzz.so", "/libfreetype.so" };
	void* trace[16] = {};
	int tid = 0;
	void* address = nullptr;
	int size = 0;
	int write = 0;
	int atomic = 0;
	if (__tsan_get_report_mop(report, index, &tid, &address, &size, &write,
			&atomic, trace, 16) == 0) {
		return false;
	}
	for (void* pc : trace) {
		if (pc == nullptr)
			return false;
		const char* library = library_of(pc);
		if (contains(library, "/libtsan.so"))
			continue;
		for (const char* text : kLibraries) {
			if (contains(library, text))
				return true;
		}
		return false;
	}
	return false;
}

}	// namespace


namespace __tsan {

class ReportDesc;

// The sanitizer asks this of every report before it prints it.
__attribute__((no_sanitize("thread"))) bool
OnReport(const ReportDesc* description, bool suppressed)
{
	(void)description;
	if (suppressed)
		return true;
	void* report = __tsan_get_current_report();
	const char* kind = nullptr;
	int count = 0;
	int stacks = 0;
	int mops = 0;
	int locations = 0;
	int mutexes = 0;
	int threads = 0;
	int tids = 0;
	void* sleep = nullptr;
	if (report == nullptr || __tsan_get_report_data(report, &kind, &count,
			&stacks, &mops, &locations, &mutexes, &threads, &tids, &sleep,
			1) == 0 || mops != 2) {
		return false;
	}
	return made_by_text_library(report, 0) && made_by_text_library(report, 1);
}

}	// namespace __tsan
#endif

#if defined(PELKO_ADDRESS_SANITIZER)
extern "C" const char*
__lsan_default_suppressions()
{
	return "leak:libfontconfig.so\n"
		"leak:libpangoft2-1.0.so\n";
}
#endif

namespace BPrivate {

PangoFontDescription* NewDescription(const BFont& font);

namespace {

// The pango objects all text goes through.
class ThreadFonts {
public:
	ThreadFonts()
	{
		fFontMap = pango_cairo_font_map_new();
		fContext = pango_font_map_create_context(fFontMap);
		cairo_font_options_t* options = cairo_font_options_create();
		cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
		cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
		cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
		pango_cairo_context_set_font_options(fContext, options);
		cairo_font_options_destroy(options);
		pango_cairo_context_set_resolution(fContext, 72.0);
		// Han characters take Japanese shapes: the program's second
		// language is Japanese.
		pango_context_set_language(fContext,
			pango_language_from_string("ja"));
		fLayout = pango_layout_new(fContext);
		pango_layout_set_single_paragraph_mode(fLayout, TRUE);
	}

	~ThreadFonts()
	{
		for (auto& [key, description] : fDescriptions)
			pango_font_description_free(description);
		g_object_unref(fLayout);
		g_object_unref(fContext);
		g_object_unref(fFontMap);
	}

	ThreadFonts(const ThreadFonts&) = delete;
	ThreadFonts& operator=(const ThreadFonts&) = delete;

	PangoContext* Context() const { return fContext; }

	// The thread's one layout, set to the font and text (at most one
	// piece of it).
	PangoLayout* Layout(const BFont& font, const char* text, int32 length)
	{
		CountCall();
		pango_layout_set_font_description(fLayout, Description(font));
		pango_layout_set_text(fLayout, text, length);
		return fLayout;
	}

	// Every call that lays out text or reads a layout's lines, runs or
	// places counts one.
	static void CountCall()
	{
		sCalls.fetch_add(1, std::memory_order_relaxed);
	}

	static std::atomic<uint64> sCalls;

	// Syncs the thread's context with a cairo context's transformation,
	// so that the layout is drawn as it was measured.
	void UpdateFor(cairo_t* context)
	{
		pango_cairo_update_context(context, fContext);
		pango_layout_context_changed(fLayout);
	}

	void Reset()
	{
		// Measurements must not carry the last drawing's transformation.
		pango_context_set_matrix(fContext, nullptr);
		pango_layout_context_changed(fLayout);
	}

	const PangoFontDescription* Description(const BFont& font)
	{
		char key[256];
		font._Description(key, sizeof(key));
		auto found = fDescriptions.find(key);
		if (found != fDescriptions.end())
			return found->second;
		PangoFontDescription* description = NewDescription(font);
		fDescriptions.emplace(key, description);
		return description;
	}

	bool CachedHeight(const std::string& key, font_height* height) const
	{
		auto found = fHeights.find(key);
		if (found == fHeights.end())
			return false;
		*height = found->second;
		return true;
	}

	void CacheHeight(const std::string& key, const font_height& height)
	{
		fHeights[key] = height;
	}

	bool drawing = false;

private:
	PangoFontMap*	fFontMap = nullptr;
	PangoContext*	fContext = nullptr;
	PangoLayout*	fLayout = nullptr;
	std::unordered_map<std::string, PangoFontDescription*> fDescriptions;
	std::unordered_map<std::string, font_height> fHeights;
};


std::atomic<uint64> ThreadFonts::sCalls{0};


bool
contains_word(const char* style, const char* word)
{
	return strcasestr(style, word) != nullptr;
}


}	// namespace


PangoFontDescription*
NewDescription(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	PangoFontDescription* description = pango_font_description_new();
	pango_font_description_set_family(description, family);
	const bool bold = contains_word(style, "bold")
		|| (font.Face() & B_BOLD_FACE) != 0;
	pango_font_description_set_weight(description,
		bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
	PangoStyle slant = PANGO_STYLE_NORMAL;
	if (contains_word(style, "oblique"))
		slant = PANGO_STYLE_OBLIQUE;
	else if (contains_word(style, "italic")
		|| (font.Face() & B_ITALIC_FACE) != 0) {
		slant = PANGO_STYLE_ITALIC;
	}
	pango_font_description_set_style(description, slant);
	// Pixels, not points: the original's points were pixels on its 72 dpi
	// screen.
	pango_font_description_set_absolute_size(description,
		double(font.Size()) * PANGO_SCALE);
	return description;
}


namespace {


// The desktop's start changes the process's locale for a moment on the
// display's thread (SDL opens the X input method under the user's
// locale) while windows may already lay out text. Pango reads the locale
// once, for the default language of every context it makes; that reading
// must not meet the change, so it is done here, before main and before any
// thread.
[[maybe_unused]] PangoLanguage* const sDefaultLanguage
	= pango_language_get_default();


// Fontconfig, pango and the font parts of cairo synchronise themselves
// with atomics the thread sanitizer cannot see, and pango's objects are
// not to be shared between threads anyway; one lock around all text work
// keeps every window thread's text safe, at little cost for the short
// strings of user interfaces. The objects are made once and kept: window
// threads may still draw while the program's statics are torn down.
std::mutex sTextLock;


ThreadFonts&
text_fonts()
{
	static ThreadFonts* sFonts = new ThreadFonts;
	return *sFonts;
}


// Measuring after drawing: the layout must be back in untransformed space.
ThreadFonts&
measuring_fonts()
{
	ThreadFonts& fonts = text_fonts();
	if (fonts.drawing) {
		fonts.Reset();
		fonts.drawing = false;
	}
	return fonts;
}

}	// namespace


namespace {

// The bytes of text that are text: up to length, or to a NUL before it.
int32
text_length(const char* text, int32 length)
{
	if (text == nullptr)
		return 0;
	if (length < 0)
		return int32(std::strlen(text));
	return int32(strnlen(text, size_t(length)));
}

}	// namespace


namespace {

// A line's room in pango units: the most any of the fonts it may take
// asks for.
struct LineMetrics {
	int	ascent = 0;
	int	descent = 0;
	int	height = 0;
};


void
take_font_metrics(PangoFont* font, LineMetrics* metrics, bool first)
{
	// The room a face asks for is the same in every language; the
	// language only picks the sample its average widths are taken from,
	// and a Latin one costs the fewest glyphs.
	PangoFontMetrics* own = pango_font_get_metrics(font,
		pango_language_from_string("en"));
	const int ascent = pango_font_metrics_get_ascent(own);
	const int descent = pango_font_metrics_get_descent(own);
	const int height = pango_font_metrics_get_height(own);
	pango_font_metrics_unref(own);
	metrics->ascent = first ? ascent : std::max(metrics->ascent, ascent);
	metrics->descent = first ? descent : std::max(metrics->descent, descent);
	metrics->height = first ? height : std::max(metrics->height, height);
}


gboolean
take_first_font(PangoFontset*, PangoFont* font, gpointer first)
{
	*static_cast<PangoFont**>(first) = PANGO_FONT(g_object_ref(font));
	return TRUE;
}


// The room of a line of the context's language in that font, as pango's
// metrics of a context count it: the most that the fontset's first font
// and every font its sample text of the language falls back to ask for
// (a Japanese face among them, whatever the family). Pango's own count
// also lays the sample text out for average widths, which loads and
// hints every glyph of the sample in every font it takes; the line's room
// needs only the faces' own figures.
void
line_metrics(PangoContext* context, const PangoFontDescription* description,
	LineMetrics* metrics)
{
	PangoLanguage* language = pango_context_get_language(context);
	PangoFontset* fontset = pango_font_map_load_fontset(
		pango_context_get_font_map(context), context, description, language);
	PangoFont* first = nullptr;
	if (fontset != nullptr) {
		pango_fontset_foreach(fontset, take_first_font, &first);
		g_object_unref(fontset);
	}
	std::vector<PangoFont*> seen;
	if (first != nullptr) {
		take_font_metrics(first, metrics, true);
		seen.push_back(first);
	}
	const char* sample = pango_language_get_sample_string(language);
	PangoAttrList* attributes = pango_attr_list_new();
	pango_attr_list_insert(attributes, pango_attr_font_desc_new(description));
	GList* items = pango_itemize(context, sample, 0, int(strlen(sample)),
		attributes, nullptr);
	for (GList* item = items; item != nullptr; item = item->next) {
		PangoFont* font = static_cast<PangoItem*>(item->data)->analysis.font;
		if (font == nullptr
			|| std::find(seen.begin(), seen.end(), font) != seen.end()) {
			continue;
		}
		take_font_metrics(font, metrics, seen.empty());
		seen.push_back(font);
	}
	g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
	pango_attr_list_unref(attributes);
	if (first != nullptr)
		g_object_unref(first);
}


void
to_height(const LineMetrics& metrics, font_height* height)
{
	height->ascent = float(metrics.ascent) / PANGO_SCALE;
	height->descent = float(metrics.descent) / PANGO_SCALE;
	const float lineHeight = float(metrics.height) / PANGO_SCALE;
	height->leading = std::max(0.0f,
		lineHeight - height->ascent - height->descent);
}

}	// namespace


void
FontEngine::Prepare()
{
	// Both scripts: the Japanese face is a fallback of its own, found and
	// opened the first time a Japanese character is measured.
	static const char kSample[] = "Pelko \xe3\x81\xbf\xe3\x83\x9a\xe6\x97\xa5";
	for (const BFont* font : { be_plain_font, be_bold_font }) {
		font_height height;
		GetHeight(*font, &height);
		StringWidth(*font, kSample, -1);
	}
}


float
FontEngine::StringWidth(const BFont& font, const char* text, int32 length)
{
	length = text_length(text, length);
	if (length == 0)
		return 0.0f;
	std::lock_guard<std::mutex> lock(sTextLock);
	ThreadFonts& fonts = measuring_fonts();
	int64 width = 0;
	for (int32 start = 0; start < length;) {
		const int32 end = PieceEnd(text, start, length);
		PangoLayout* layout = fonts.Layout(font, text + start, end - start);
		PangoRectangle logical;
		ThreadFonts::CountCall();
		pango_layout_get_extents(layout, nullptr, &logical);
		width += logical.width;
		start = end;
	}
	return float(width) / PANGO_SCALE;
}


void
FontEngine::GetHeight(const BFont& font, font_height* height)
{
	if (height == nullptr)
		return;
	std::lock_guard<std::mutex> lock(sTextLock);
	ThreadFonts& fonts = measuring_fonts();
	char key[256];
	font._Description(key, sizeof(key));
	if (fonts.CachedHeight(key, height))
		return;
	LineMetrics metrics;
	line_metrics(fonts.Context(), fonts.Description(font), &metrics);
	to_height(metrics, height);
	fonts.CacheHeight(key, *height);
}


void
FontEngine::GetLaidOutHeight(const BFont& font, font_height* height)
{
	std::lock_guard<std::mutex> lock(sTextLock);
	ThreadFonts& fonts = measuring_fonts();
	PangoFontMetrics* laidOut = pango_context_get_metrics(fonts.Context(),
		fonts.Description(font), nullptr);
	LineMetrics metrics;
	metrics.ascent = pango_font_metrics_get_ascent(laidOut);
	metrics.descent = pango_font_metrics_get_descent(laidOut);
	metrics.height = pango_font_metrics_get_height(laidOut);
	pango_font_metrics_unref(laidOut);
	to_height(metrics, height);
}


namespace {

bool
is_continuation(char byte)
{
	return (uint8(byte) & 0xc0) == 0x80;
}


// Whether a piece may end before the character at text: not before a mark,
// a joiner or a variation selector, which belong to the character before.
bool
may_cut_before(const char* text, int32 available)
{
	const gunichar next = g_utf8_get_char_validated(text, available);
	return !g_unichar_ismark(next) && next != 0x200d
		&& !(next >= 0xfe00 && next <= 0xfe0f);
}


// Whether the character before at is a zero-width joiner, which binds it
// to the one at.
bool
follows_joiner(const char* text, int32 at)
{
	return at >= 3 && memcmp(text + at - 3, "\xe2\x80\x8d", 3) == 0;
}


// The x of every byte of a laid out piece, from origin (pango units, in
// 64 bits: a line of a megabyte runs past what 32 bits count of them):
// each run's characters take their share of its clusters, in the run's
// own direction, read once.
void
read_piece_edges(PangoLayout* layout, const char* piece, int64 origin,
	float* edges)
{
	PangoLayoutIter* iter = pango_layout_get_iter(layout);
	std::vector<int> widths;
	do {
		ThreadFonts::CountCall();
		PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
		if (run == nullptr)
			continue;
		PangoRectangle logical;
		pango_layout_iter_get_run_extents(iter, nullptr, &logical);
		const PangoItem* item = run->item;
		widths.assign(size_t(std::max(item->num_chars, 0)), 0);
		pango_glyph_item_get_logical_widths(run, piece, widths.data());
		const bool rightToLeft = (item->analysis.level & 1) != 0;
		int64 x = origin + (rightToLeft ? logical.x + logical.width : logical.x);
		int32 at = item->offset;
		const int32 end = item->offset + item->length;
		for (size_t c = 0; c < widths.size() && at < end; c++) {
			const float edge = float(x) / PANGO_SCALE;
			do {
				edges[at] = edge;
				at++;
			} while (at < end && is_continuation(piece[at]));
			x += rightToLeft ? -widths[c] : widths[c];
		}
	} while (pango_layout_iter_next_run(iter));
	pango_layout_iter_free(iter);
}

}	// namespace


int32
FontEngine::PieceEnd(const char* text, int32 start, int32 length)
{
	if (length - start <= kPieceBytes)
		return length;
	int32 end = start + kPieceBytes;
	while (end > start && is_continuation(text[end]))
		end--;
	// After a space near the end, else before the first character back
	// that stands on its own.
	const int32 nearest = std::max(start + 1, end - 256);
	for (int32 at = end; at > nearest; at--) {
		if (text[at - 1] == ' ')
			return at;
	}
	for (int32 at = end; at > nearest; at--) {
		if (!is_continuation(text[at]) && may_cut_before(text + at, length - at)
			&& !follows_joiner(text, at))
			return at;
	}
	return end > start ? end : std::min(length, start + kPieceBytes);
}


uint64
FontEngine::CountLayoutCalls()
{
	return ThreadFonts::sCalls.load(std::memory_order_relaxed);
}


void
FontEngine::GetInkExtent(const BFont& font, const char* text, int32 length,
	float* top, float* bottom)
{
	*top = 0.0f;
	*bottom = 0.0f;
	if (text == nullptr || length == 0 || text[0] == '\0')
		return;
	std::lock_guard<std::mutex> lock(sTextLock);
	PangoLayout* layout = measuring_fonts().Layout(font, text, length);
	PangoRectangle ink;
	pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0),
		&ink, nullptr);
	*top = float(ink.y) / PANGO_SCALE;
	*bottom = float(ink.y + ink.height) / PANGO_SCALE;
}


void
FontEngine::GetEdges(const BFont& font, const char* text, int32 length,
	float* edges)
{
	if (edges == nullptr || length < 0)
		return;
	edges[0] = 0.0f;
	if (text == nullptr || length == 0)
		return;
	std::lock_guard<std::mutex> lock(sTextLock);
	ThreadFonts& fonts = measuring_fonts();
	// Text ends at a NUL; what follows it takes no room.
	const int32 laid = text_length(text, length);
	int64 origin = 0;
	for (int32 start = 0; start < laid;) {
		const int32 end = PieceEnd(text, start, laid);
		PangoLayout* layout = fonts.Layout(font, text + start, end - start);
		read_piece_edges(layout, text + start, origin, edges + start);
		// Each piece begins where the one before ended, whichever way
		// its first character runs.
		edges[start] = float(origin) / PANGO_SCALE;
		PangoRectangle logical;
		ThreadFonts::CountCall();
		pango_layout_get_extents(layout, nullptr, &logical);
		origin += logical.width;
		start = end;
	}
	for (int32 at = laid; at <= length; at++)
		edges[at] = float(origin) / PANGO_SCALE;
}


float
FontEngine::DrawString(cairo_t* context, const BFont& font, const char* text,
	int32 length, double x, double y)
{
	length = text_length(text, length);
	if (length == 0)
		return 0.0f;
	std::lock_guard<std::mutex> lock(sTextLock);
	ThreadFonts& fonts = text_fonts();
	fonts.UpdateFor(context);
	fonts.drawing = true;
	int64 advance = 0;
	for (int32 start = 0; start < length;) {
		const int32 end = PieceEnd(text, start, length);
		PangoLayout* layout = fonts.Layout(font, text + start, end - start);
		ThreadFonts::CountCall();
		PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
		PangoRectangle logical;
		pango_layout_line_get_extents(line, nullptr, &logical);
		cairo_move_to(context, x + double(advance) / PANGO_SCALE, y);
		pango_cairo_show_layout_line(context, line);
		advance += logical.width;
		start = end;
	}
	cairo_new_path(context);
	return float(advance) / PANGO_SCALE;
}


bool
FontEngine::HasFamily(const char* family)
{
	if (family == nullptr || family[0] == '\0')
		return false;
	static std::map<std::string, bool> sKnown;
	std::lock_guard<std::mutex> lock(sTextLock);
	auto found = sKnown.find(family);
	if (found != sKnown.end())
		return found->second;

	FcPattern* pattern = FcPatternCreate();
	FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)family);
	FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
	FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
	const bool known = fonts != nullptr && fonts->nfont > 0;
	if (fonts != nullptr)
		FcFontSetDestroy(fonts);
	FcObjectSetDestroy(objects);
	FcPatternDestroy(pattern);
	sKnown.emplace(family, known);
	return known;
}

}	// namespace BPrivate
