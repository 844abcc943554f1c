// A label as the kit's views keep it: a text, or none at all (NULL), which
// is not the same as an empty text.
#ifndef _PELKO_LABEL_TEXT_H
#define _PELKO_LABEL_TEXT_H

#include <string>

namespace BPrivate {

class LabelText {
public:
	// True when the label changed, so the view must be drawn again.
			bool			Set(const char* label);
			const char*		Get() const;
			bool			IsEmpty() const;

private:
			std::string		fText;
			bool			fSet = false;
};

}	// namespace BPrivate

#endif	// _PELKO_LABEL_TEXT_H
