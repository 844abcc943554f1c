// A message catalog: the texts of the user interface by number, loaded
// from the application's resources (the built-in catalog) or from a
// catalog file.
//
// Window threads read texts while the application thread loads another
// catalog. A load builds the new catalog aside and then puts it in place
// at once, so a reader sees either the old catalog or the new one whole;
// every catalog ever loaded is kept until the object goes, so a text Msg
// returned stays valid for the rest of the program, whatever is loaded
// after it. There is one catalog per language switch, a few kilobytes
// each.
#ifndef T_LLM_H
#define T_LLM_H

#include <SupportDefs.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class TLLM {
public:
						TLLM();
	virtual				~TLLM();

	// Builds the composed texts after each load, from the catalog just
	// loaded (read through Msg); this class composes nothing. It runs on
	// the loading thread, which alone sees the new catalog until the load
	// has ended.
	virtual	bool		GenerateRelativeMsg();

	// The text of message id, never null; "" for a number the catalog
	// lacks.
	virtual	const char*	Msg(int id);

	// Loads the catalog from the file fname in the folder dir (fname
	// beginning with "/" is a whole path), or, with dir or fname empty or
	// null, from the application's resources. A file that cannot be read
	// leaves the built-in catalog in place and answers false.
			bool		Load(const char* dir, const char* fname);

	// Loads the catalog of lang, whose file name is fnames[lang] (count
	// entries; a null entry, or a lang outside the table, stands for the
	// built-in catalog), and shows an alert with fixed texts when that
	// fails.
			bool		Load(const char* dir, const char* const* fnames,
							int32 count, int32 lang);
	template<size_t N>
			bool		Load(const char* dir, const char* const (&fnames)[N],
							int32 lang)
							{ return Load(dir, fnames, int32(N), lang); }

protected:
	// Stores a composed text in the catalog being loaded; false outside
	// GenerateRelativeMsg. The text is copied whole, whatever its length.
			bool		SetComposedMsg(int id, const char* text);
	// The composed text id of the catalog in use, "" when there is none.
			const char*	ComposedMsg(int id);

private:
	struct Catalog;

							TLLM(const TLLM&) = delete;
			TLLM&			operator=(const TLLM&) = delete;

	// The catalog this thread reads: the one it is loading, else the one
	// in use.
			const Catalog&	_Visible() const;
			void			_Publish(std::unique_ptr<Catalog> catalog);

			std::mutex		fLoadLock;
			std::atomic<const Catalog*> fCurrent;
	// Never shrinks: readers may still hold texts of any of them.
			std::vector<std::unique_ptr<Catalog>> fCatalogs;

	// The catalog that the thread running a load is building.
	static	thread_local const TLLM* sBuilder;
	static	thread_local Catalog* sBuilding;
};

#endif	// T_LLM_H
