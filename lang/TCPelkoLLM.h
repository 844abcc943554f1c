// The catalog of this application: the numbered texts of the catalog,
// and two texts composed from them after every load, the heading of the
// application's alerts and the rights notice line of the About box.
#ifndef T_CPELKO_LLM_H
#define T_CPELKO_LLM_H

#include "lang/CPelkoMsgIDs.h"
#include "lang/TLLM.h"

// The rights notice line: this, then the maker's name (message 1).
extern const char gcCrightPrfx[];

class TCPelkoLLM : public TLLM {
public:
	// Messages up to this one come from the catalog; the later ones are
	// composed.
	static	const int	kLastCatalogMsg = kMsgUntitled;

						TCPelkoLLM();
	virtual				~TCPelkoLLM();

	// Composes messages 56 and 57 from the catalog just loaded, whole,
	// however long its texts are.
	virtual	bool		GenerateRelativeMsg() override;

	// Messages up to 54 from the catalog, 56 and 57 composed, "" for any
	// other number.
	virtual	const char*	Msg(int id) override;
};

#endif	// T_CPELKO_LLM_H
