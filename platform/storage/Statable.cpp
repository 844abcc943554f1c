/*
 * Answers questions about a node by asking the virtual GetStat at most once per call and picking
 * what is needed from the result. Nothing is cached, so two calls in a row may describe different
 * states of the node. The kind tests turn a failed stat into false, while the getters go through
 * stat_field, which passes the failure on and leaves the caller's variable untouched.
 */
#include <Statable.h>

#include <Node.h>


BStatable::~BStatable() = default;


bool
BStatable::IsFile() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISREG(st.st_mode);
}


bool
BStatable::IsDirectory() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISDIR(st.st_mode);
}


// Can be true only where the derived class's GetStat describes the link itself and not its target.
bool
BStatable::IsSymLink() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISLNK(st.st_mode);
}


namespace {

// Runs GetStat and hands the result to take; the out-pointer is checked
// first.
template<typename T, typename Take>
status_t
stat_field(const BStatable* statable, T* out, Take take)
{
	if (out == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = statable->GetStat(&st);
	if (status == B_OK)
		*out = take(st);
	return status;
}

}	// namespace


status_t
BStatable::GetNodeRef(node_ref* ref) const
{
	return stat_field(this, ref, [](const struct stat& st) {
		return node_ref(st.st_dev, st.st_ino);
	});
}


status_t
BStatable::GetOwner(uid_t* owner) const
{
	return stat_field(this, owner, [](const struct stat& st) {
		return st.st_uid;
	});
}


status_t
BStatable::GetGroup(gid_t* group) const
{
	return stat_field(this, group, [](const struct stat& st) {
		return st.st_gid;
	});
}


status_t
BStatable::GetPermissions(mode_t* permissions) const
{
	// Only the file type bits are cleared; the set-user-ID, set-group-ID and sticky bits stay.
	// Mode 0100644 gives 0644.
	return stat_field(this, permissions, [](const struct stat& st) {
		return static_cast<mode_t>(st.st_mode & ~S_IFMT);
	});
}


status_t
BStatable::GetSize(off_t* size) const
{
	return stat_field(this, size, [](const struct stat& st) {
		return st.st_size;
	});
}


status_t
BStatable::GetModificationTime(time_t* mtime) const
{
	return stat_field(this, mtime, [](const struct stat& st) {
		return st.st_mtime;
	});
}


status_t
BStatable::GetCreationTime(time_t* ctime) const
{
	// The host keeps no creation time; the inode change time is the
	// closest it records.
	return stat_field(this, ctime, [](const struct stat& st) {
		return st.st_ctime;
	});
}


status_t
BStatable::GetAccessTime(time_t* atime) const
{
	return stat_field(this, atime, [](const struct stat& st) {
		return st.st_atime;
	});
}
