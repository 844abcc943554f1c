/*
 * Gives access to a file system node through an open descriptor: its stat data, its sync and its
 * extended attributes. The SetTo variants turn their argument into a path or a folder descriptor,
 * open the node and leave the outcome in fStatus, which is how a constructor's failure is seen.
 * Later calls check fStatus first and then use fFD. fPathOnly marks a descriptor that is only a
 * handle on the node; attribute calls then go through its /proc link. Each object owns its
 * descriptor and closes it in Unset.
 */
#include <Node.h>

#include <Directory.h>
#include <Entry.h>
#include <Path.h>

#include "StoragePaths.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Linux keeps the attributes of ordinary programs in the "user." namespace, so "x" is stored as
// "user.x".
std::string
attribute_name(const char* name)
{
	return std::string("user.") + name;
}


// A descriptor opened without read access cannot carry attribute calls;
// its /proc link names the same node and can.
std::string
descriptor_path(int fd)
{
	return "/proc/self/fd/" + std::to_string(fd);
}


// Opens a node for inspection: read access when allowed, else only a
// handle on it. O_NONBLOCK keeps a FIFO from blocking the open.
int
open_node(int folderFD, const char* path, bool* pathOnly)
{
	int fd = openat(folderFD, path,
		O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
	*pathOnly = false;
	if (fd < 0 && errno == EACCES) {
		// O_PATH needs no read permission on the file itself, but fsync and the attribute calls on
		// descriptors refuse such a handle. pathOnly tells the caller to take another way.
		fd = openat(folderFD, path, O_PATH | O_CLOEXEC);
		*pathOnly = fd >= 0;
	}
	return fd;
}

}	// namespace


// #pragma mark - node_ref


node_ref::node_ref()
	:
	device(0),
	node(0)
{
}


node_ref::node_ref(dev_t dev, ino_t ino)
	:
	device(dev),
	node(ino)
{
}


bool
node_ref::operator==(const node_ref& ref) const
{
	return device == ref.device && node == ref.node;
}


bool
node_ref::operator!=(const node_ref& ref) const
{
	return !(*this == ref);
}


bool
node_ref::operator<(const node_ref& ref) const
{
	// The device decides, the node number only breaks a tie; this is a strict order that agrees
	// with operator==, as sorted containers need.
	return device != ref.device ? device < ref.device : node < ref.node;
}


// #pragma mark - BNode


BNode::BNode() = default;


BNode::BNode(const entry_ref* ref)
{
	SetTo(ref);
}


BNode::BNode(const BEntry* entry)
{
	SetTo(entry);
}


BNode::BNode(const char* path)
{
	SetTo(path);
}


BNode::BNode(const BDirectory* dir, const char* path)
{
	SetTo(dir, path);
}


BNode::BNode(const BNode& node)
	:
	BStatable()
{
	*this = node;
}


BNode::~BNode()
{
	Unset();
}


BNode&
BNode::operator=(const BNode& node)
{
	if (this == &node)
		return *this;
	Unset();
	if (node.fFD < 0) {
		fStatus = node.fStatus;
		return *this;
	}
	// The duplicate shares the open file with the original, its offset included, yet is a
	// descriptor of its own, so either object can be unset without closing the other's.
	int fd = fcntl(node.fFD, F_DUPFD_CLOEXEC, 0);
	if (fd < 0) {
		fStatus = be_status_from_errno(errno);
		return *this;
	}
	fFD = fd;
	fPathOnly = node.fPathOnly;
	fStatus = B_OK;
	return *this;
}


// Takes ownership of fd: the next Unset closes it. As fPathOnly becomes false, fd must not be an
// O_PATH handle.
void
BNode::_SetDescriptor(int fd, status_t status)
{
	Unset();
	fFD = fd;
	fPathOnly = false;
	fStatus = status;
}


status_t
BNode::_OpenPath(const char* path)
{
	// The old descriptor is closed before the open, so that close cannot overwrite the errno a
	// failed open leaves for the status below.
	Unset();
	bool pathOnly;
	int fd = open_node(AT_FDCWD, path, &pathOnly);
	if (fd < 0)
		return fStatus = be_status_from_errno(errno);
	fFD = fd;
	fPathOnly = pathOnly;
	return fStatus = B_OK;
}


status_t
BNode::SetTo(const char* path)
{
	std::string normalized;
	status_t status = BPrivate::normalize_path(path, &normalized);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	return _OpenPath(normalized.c_str());
}


status_t
BNode::SetTo(const entry_ref* ref)
{
	std::string path;
	status_t status = BPrivate::path_for_ref(ref, &path);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	return _OpenPath(path.c_str());
}


status_t
BNode::SetTo(const BEntry* entry)
{
	if (entry == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	BPath path;
	status_t status = entry->GetPath(&path);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	return _OpenPath(path.Path());
}


status_t
BNode::SetTo(const BDirectory* dir, const char* path)
{
	if (dir == nullptr || path == nullptr || dir->InitCheck() != B_OK) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	if (path[0] == '/')
		return SetTo(path);
	// Copy the folder's descriptor number first: dir may be this object.
	int folderFD = _DescriptorOf(dir);
	bool pathOnly;
	int fd = open_node(folderFD, path, &pathOnly);
	// The order matters twice here. Unset waits until the open is done, because it would close
	// folderFD if dir is this object; and errno becomes a status before Unset, whose close may
	// change it.
	status_t status = fd < 0 ? be_status_from_errno(errno) : B_OK;
	Unset();
	if (status != B_OK)
		return fStatus = status;
	fFD = fd;
	fPathOnly = pathOnly;
	return fStatus = B_OK;
}


void
BNode::Unset()
{
	if (fFD >= 0)
		close(fFD);
	fFD = -1;
	fPathOnly = false;
	fStatus = B_NO_INIT;
}


status_t
BNode::GetStat(struct stat* st) const
{
	if (st == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (fstat(fFD, st) != 0)
		return be_status_from_errno(errno);
	return B_OK;
}


status_t
BNode::Sync()
{
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (fPathOnly)
		return B_NOT_ALLOWED;
	if (fsync(fFD) != 0)
		return be_status_from_errno(errno);
	return B_OK;
}


ssize_t
BNode::WriteAttr(const char* name, type_code /*type*/, off_t offset,
	const void* buffer, size_t length)
{
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (name == nullptr || *name == '\0' || (buffer == nullptr && length > 0))
		return B_BAD_VALUE;
	// The system calls set and get an attribute's value only as a whole, so there is no way to
	// start at a later byte.
	if (offset != 0)
		return B_NOT_SUPPORTED;
	std::string attribute = attribute_name(name);
	int result = fPathOnly
		? setxattr(descriptor_path(fFD).c_str(), attribute.c_str(), buffer,
			length, 0)
		: fsetxattr(fFD, attribute.c_str(), buffer, length, 0);
	if (result != 0)
		return be_status_from_errno(errno);
	return static_cast<ssize_t>(length);
}


ssize_t
BNode::ReadAttr(const char* name, type_code /*type*/, off_t offset,
	void* buffer, size_t length) const
{
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (name == nullptr || *name == '\0' || (buffer == nullptr && length > 0))
		return B_BAD_VALUE;
	if (offset != 0)
		return B_NOT_SUPPORTED;
	std::string attribute = attribute_name(name);
	std::string path = descriptor_path(fFD);
	auto read = [&](void* into, size_t size) {
		return fPathOnly ? getxattr(path.c_str(), attribute.c_str(), into, size)
			: fgetxattr(fFD, attribute.c_str(), into, size);
	};
	ssize_t result = read(buffer, length);
	if (result >= 0)
		return result;
	if (errno != ERANGE)
		return be_status_from_errno(errno);

	// The value is longer than the buffer: read it whole, hand out the
	// start, as a partial read would.
	for (int attempt = 0; attempt < 3; attempt++) {
		// A size of 0 asks only for the value's length. With a value of 10 bytes and a buffer of
		// 4, the first read fails with ERANGE, this one gives 10, the next fetches all 10, and 4
		// are copied and returned. The value may grow between the two calls, which gives ERANGE
		// again and another attempt.
		ssize_t size = read(nullptr, 0);
		if (size < 0)
			return be_status_from_errno(errno);
		std::vector<char> whole(static_cast<size_t>(size));
		result = read(whole.data(), whole.size());
		if (result >= 0) {
			size_t count = std::min(length, static_cast<size_t>(result));
			std::copy(whole.begin(), whole.begin() + count,
				static_cast<char*>(buffer));
			return static_cast<ssize_t>(count);
		}
		if (errno != ERANGE)
			return be_status_from_errno(errno);
	}
	// The value outgrew the measured size at all three attempts.
	return B_BUSY;
}


status_t
BNode::RemoveAttr(const char* name)
{
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (name == nullptr || *name == '\0')
		return B_BAD_VALUE;
	std::string attribute = attribute_name(name);
	int result = fPathOnly
		? removexattr(descriptor_path(fFD).c_str(), attribute.c_str())
		: fremovexattr(fFD, attribute.c_str());
	if (result != 0)
		return be_status_from_errno(errno);
	return B_OK;
}


bool
BNode::operator==(const BNode& node) const
{
	// Two objects without a node count as equal, one with and one without do not. Otherwise the
	// nodes are compared, not the paths, so two hard links to one file are equal.
	if (fStatus != B_OK || node.fStatus != B_OK)
		return fStatus != B_OK && node.fStatus != B_OK;
	struct stat mine;
	struct stat theirs;
	if (GetStat(&mine) != B_OK || node.GetStat(&theirs) != B_OK)
		return false;
	return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}


bool
BNode::operator!=(const BNode& node) const
{
	return !(*this == node);
}
