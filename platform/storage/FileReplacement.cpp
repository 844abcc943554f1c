#include <FileReplacement.h>

#include <Errors.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include <unistd.h>


FileReplacement::FileReplacement()
{
}


FileReplacement::~FileReplacement()
{
	Abort();
}


status_t
FileReplacement::Begin(const char* path)
{
	Abort();
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	fFinalPath = path;
	std::string folder = ".";
	std::string leaf = fFinalPath;
	size_t slash = fFinalPath.rfind('/');
	if (slash != std::string::npos) {
		folder = fFinalPath.substr(0, slash + 1);
		leaf = fFinalPath.substr(slash + 1);
	}
	if (leaf.empty())
		return B_IS_A_DIRECTORY;
	std::random_device random;
	char suffix[16];
	snprintf(suffix, sizeof(suffix), "%08x", random());
	fTempPath = (slash == std::string::npos ? std::string() : folder)
		+ ".tmp-" + suffix;
	status_t status = fFile.SetTo(fTempPath.c_str(),
		B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS);
	if (status != B_OK)
		return status;
	fActive = true;
	return B_OK;
}


BFile&
FileReplacement::File()
{
	return fFile;
}


const char*
FileReplacement::FinalPath() const
{
	return fFinalPath.c_str();
}


bool
FileReplacement::InPlace() const
{
	return fInPlace;
}


status_t
FileReplacement::Commit()
{
	if (!fActive)
		return B_NO_INIT;
	status_t status = fFile.Sync();
	fFile.Unset();
	if (status == B_OK && rename(fTempPath.c_str(), fFinalPath.c_str()) != 0)
		status = be_status_from_errno(errno);
	if (status != B_OK) {
		unlink(fTempPath.c_str());
		fActive = false;
		return status;
	}
	fActive = false;
	return B_OK;
}


void
FileReplacement::Abort()
{
	if (!fActive)
		return;
	fFile.Unset();
	unlink(fTempPath.c_str());
	fActive = false;
}
