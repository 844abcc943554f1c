// The MIME type of a node. It lives in the extended attribute
// "user.mime_type" as the plain MIME string without a NUL.
#ifndef _NODE_INFO_H
#define _NODE_INFO_H

#include <StorageDefs.h>

class BNode;

class BNodeInfo {
public:
							BNodeInfo();
							BNodeInfo(BNode* node);
	virtual					~BNodeInfo();

	// The node is not owned and must stay open while in use.
			status_t		SetTo(BNode* node);
			status_t		InitCheck() const { return fStatus; }

	// type must hold B_MIME_TYPE_LENGTH bytes. A node without a type gives
	// B_ENTRY_NOT_FOUND.
			status_t		GetType(char* type) const;
	// null removes the type. A type of B_MIME_TYPE_LENGTH bytes or more
	// gives B_BAD_VALUE; a file system without user attributes
	// B_UNSUPPORTED.
			status_t		SetType(const char* type);

private:
							BNodeInfo(const BNodeInfo&) = delete;
			BNodeInfo&		operator=(const BNodeInfo&) = delete;

			BNode*			fNode = nullptr;
			status_t		fStatus = B_NO_INIT;
};

#endif	// _NODE_INFO_H
