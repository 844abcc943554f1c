// A bar that fills from left to right as a task proceeds. Above the bar
// stand a label and a text at the left, and a trailing text and trailing
// label at the right; the bar fills in proportion to the current value
// against the maximum (100 unless set).
#ifndef _STATUS_BAR_H
#define _STATUS_BAR_H

#include <View.h>

#include <string>

class BStatusBar : public BView {
public:
							BStatusBar(BRect frame, const char* name,
								const char* label = NULL,
								const char* trailingLabel = NULL);
	virtual					~BStatusBar();

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);

	virtual	void			SetBarColor(rgb_color color);
			rgb_color		BarColor() const;
	virtual	void			SetBarHeight(float height);
			float			BarHeight() const;

	// The texts shown beside the labels; NULL clears one.
	virtual	void			SetText(const char* text);
	virtual	void			SetTrailingText(const char* text);
			const char*		Text() const;
			const char*		TrailingText() const;
			const char*		Label() const;
			const char*		TrailingLabel() const;

	// A maximum of zero or less leaves the bar empty.
	virtual	void			SetMaxValue(float max);
			float			MaxValue() const;
			float			CurrentValue() const;

	// Adds delta to the current value (kept within 0 and the maximum);
	// non-NULL texts replace the shown ones.
	virtual	void			Update(float delta, const char* text = NULL,
								const char* trailingText = NULL);
	// Sets the current value; texts as for Update.
			void			SetTo(float value, const char* text = NULL,
								const char* trailingText = NULL);
	// Back to a value of 0 and no texts, with new labels.
	virtual	void			Reset(const char* label = NULL,
								const char* trailingLabel = NULL);

	virtual	void			GetPreferredSize(float* width, float* height);

	// The bar's rectangle inside the bounds, where the fill is drawn.
			BRect			BarFrame() const;

private:
			void			_SetValue(float value);
			float			_TextHeight() const;
			void			_DrawTexts(BRect bounds);

			std::string		fLabel;
			std::string		fTrailingLabel;
			std::string		fText;
			std::string		fTrailingText;
			float			fMax;
			float			fCurrent;
			float			fBarHeight;
			rgb_color		fBarColor;
};

#endif	// _STATUS_BAR_H
