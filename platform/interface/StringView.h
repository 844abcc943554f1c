// A line of text that the user reads and does not change. The text is
// drawn with the view's font in the high colour on the parent's colour,
// aligned in the view's width and centred in its height.
#ifndef _STRING_VIEW_H
#define _STRING_VIEW_H

#include <string>

#include <View.h>

class BStringView : public BView {
public:
							BStringView(BRect frame, const char* name,
								const char* text,
								uint32 resizingMode
									= B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW);
	virtual					~BStringView();

	// NULL is kept as "no text" (Text() then answers NULL).
			void			SetText(const char* text);
			const char*		Text() const;

			void			SetAlignment(alignment flag);
			alignment		Alignment() const;

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);

	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

private:
			std::string		fText;
			bool			fHasText;
			alignment		fAlign;
};

#endif	// _STRING_VIEW_H
