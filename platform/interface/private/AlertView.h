// The panel of a BAlert: the panel colour, and at the left a darker
// stripe with the alert type's icon, drawn as shapes.
#ifndef _PELKO_ALERT_VIEW_H
#define _PELKO_ALERT_VIEW_H

#include <Alert.h>
#include <View.h>

namespace BPrivate {

class AlertView : public BView {
public:
	// Where the icon stands and how wide the stripe behind it is.
	static constexpr float	kIconLeft = 18.0f;
	static constexpr float	kIconTop = 6.0f;
	static constexpr float	kIconSize = 32.0f;
	static constexpr float	kStripeWidth = 30.0f;

							AlertView(BRect frame, alert_type type);
	virtual					~AlertView();

	virtual	void			Draw(BRect updateRect);

private:
			void			_DrawInfo(BRect icon);
			void			_DrawIdea(BRect icon);
			void			_DrawWarning(BRect icon);
			void			_DrawStop(BRect icon);
			void			_DrawMark(BRect area, rgb_color color);

			alert_type		fType;
};

}	// namespace BPrivate

#endif	// _PELKO_ALERT_VIEW_H
