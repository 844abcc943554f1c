// Writes the text form of the resources of a file (a resource file or an
// executable with resources): one statement each, in the file's order,
// that compiles back to the same type, ID, name and bytes:
//
//	resource app_signature "application/x-vnd.Maker-App";
//	resource(2, "BEOS:TYPE") #'MIMS' "application/x-vnd.Be-elfexecutable";
//	resource(0, "online") #'BBMP' message { "class" = "BBitmap", ... };
//	resource(8, "logo") #'BBMP' $"0102..."
//		$"...";
//
// The built-in types where code, ID, name and size are theirs; strings,
// numbers and messages where the bytes are exactly what their literal
// compiles to; raw data otherwise. A type and ID that occur twice are
// written once, with the data a reader finds for them (the first), and a
// warning. A big-endian file (the PowerPC version's) gives the values of
// the types whose layout is known in this platform's order, so that
// compiling makes an x86 file with the same values. With an import
// folder, raw data of more than kImportAbove bytes goes into a file there
// and is brought in by import, relative to the definition's folder.
//
// Memory stays bounded whatever the sizes: data is looked at whole only up
// to 1 MiB, and larger data is written in pieces. The definition and
// every imported file are replaced safely: a failure leaves them as they
// were.
#ifndef T_RDEF_DECOMPILER_H
#define T_RDEF_DECOMPILER_H

#include <File.h>
#include <Resources.h>
#include <SupportDefs.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TRdefImportNamer;
class TRdefImportWriter;
class TRdefTextOutput;

class TRdefDecompiler {
public:
	typedef std::function<void(const std::string& warning)> WarningHook;

	static	constexpr size_t kImportAbove = 4096;
	// Data up to this size is looked at whole to find a value it spells;
	// larger data is raw, written in pieces. The value's text and its
	// check by compiling take a few times the data's size.
	static	constexpr size_t kLookedAtWhole = 1024 * 1024;

							TRdefDecompiler();
							~TRdefDecompiler();

	// "" (the default) writes everything into the definition. The folder
	// is made when it is missing.
			void			SetImportFolder(const std::string& folder);
			void			SetWarningHook(WarningHook hook);

	// B_OK, or the failure's status with FailedPath() naming the file it
	// concerns: the input, the definition, the import folder or an
	// imported file. B_NOT_ALLOWED when the definition would replace the
	// input itself.
			status_t		Decompile(const std::string& inputPath,
								const std::string& outputPath);
	const	std::string&	FailedPath() const { return fFailedPath; }
	// Where the complete new content of a file that failed to be written
	// in its own place is kept; empty otherwise.
	const	std::string&	RescuePath() const { return fRescuePath; }

private:
	// A resource of the input, in the order of its index.
	struct Entry {
		type_code		type = 0;
		int32			id = 0;
		std::string		name;
		uint64			size = 0;
	};

			status_t		_Open(const std::string& inputPath,
								const std::string& outputPath);
			status_t		_PrepareImports(const std::string& inputPath,
								const std::string& outputPath);
			void			_WriteResource(
								const Entry& entry);
			bool			_WriteHostValue(
								const Entry& entry,
								const std::vector<uint8>& data);
			bool			_WriteValue(
								const Entry& entry,
								const std::vector<uint8>& data);
			void			_WriteRaw(const Entry& entry,
								const std::string& start);
			void			_WriteHex(const Entry& entry);
			void			_WriteImport(
								const Entry& entry);
			void			_FinishImports();
			status_t		_ReadData(const Entry& entry,
								std::vector<uint8>* data);
			void			_Fail(status_t status, const std::string& path);

			std::vector<Entry> _Entries();
			BFile			fInput;
			BResources		fResources;
	// The input's numbers are big-endian (a file of the PowerPC version).
			bool			fBigEndian = false;
			std::string		fInputPath;
			std::string		fImportFolder;
	// The import folder as the definition names it: "" for its own
	// folder, else a relative path ending in '/'.
			std::string		fImportPrefix;
			std::unique_ptr<TRdefImportNamer> fNamer;
			std::unique_ptr<TRdefImportWriter> fImports;
	// The definition being written, while Decompile runs.
			TRdefTextOutput* fOutput = nullptr;
			WarningHook		fWarningHook;
			status_t		fStatus = B_OK;
			std::string		fFailedPath;
			std::string		fRescuePath;
};

#endif	// T_RDEF_DECOMPILER_H
