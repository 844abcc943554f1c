// A node: the file, folder or link target itself, opened. Attributes are
// the host's extended attributes in the "user." namespace: the attribute
// "name" is stored as "user.name", its type code is not kept.
#ifndef _NODE_H
#define _NODE_H

#include <StorageDefs.h>
#include <Statable.h>

#include <sys/types.h>

class BDirectory;
class BEntry;
struct entry_ref;

// A node named by its device and inode.
struct node_ref {
							node_ref();
							node_ref(dev_t dev, ino_t ino);

			bool			operator==(const node_ref& ref) const;
			bool			operator!=(const node_ref& ref) const;
			bool			operator<(const node_ref& ref) const;

			dev_t			device;
			ino_t			node;
};


class BNode : public BStatable {
public:
							BNode();
							BNode(const entry_ref* ref);
							BNode(const BEntry* entry);
							BNode(const char* path);
							BNode(const BDirectory* dir, const char* path);
							BNode(const BNode& node);
	virtual					~BNode();

			status_t		InitCheck() const { return fStatus; }

	virtual	status_t		GetStat(struct stat* st) const override;

	// A link is followed to the node it names.
			status_t		SetTo(const entry_ref* ref);
			status_t		SetTo(const BEntry* entry);
			status_t		SetTo(const char* path);
			status_t		SetTo(const BDirectory* dir, const char* path);
			void			Unset();

			status_t		Sync();

	// Attributes. offset must be 0 (partial access is not supported).
	// Reading a missing attribute gives B_ENTRY_NOT_FOUND; a file system
	// without user attributes gives B_UNSUPPORTED.
			ssize_t			WriteAttr(const char* name, type_code type,
								off_t offset, const void* buffer,
								size_t length);
			ssize_t			ReadAttr(const char* name, type_code type,
								off_t offset, void* buffer,
								size_t length) const;
			status_t		RemoveAttr(const char* name);

			BNode&			operator=(const BNode& node);
			bool			operator==(const BNode& node) const;
			bool			operator!=(const BNode& node) const;

protected:
	// Takes ownership of fd (closing the one held) and records status.
			void			_SetDescriptor(int fd, status_t status);
			int				_Descriptor() const { return fFD; }
	// The descriptor of another node (a folder to open relative to).
	static	int				_DescriptorOf(const BNode* node)
								{ return node->fFD; }

private:
			status_t		_OpenPath(const char* path);

			int				fFD = -1;
			bool			fPathOnly = false;	// opened without read access
			status_t		fStatus = B_NO_INIT;
};

#endif	// _NODE_H
