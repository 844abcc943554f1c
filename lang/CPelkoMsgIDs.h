// The numbers of the catalog's messages, by what each text is for. Every
// caller names a text by one of these; the numbers are those of the
// catalog sources in resources/.
#ifndef CPELKO_MSG_IDS_H
#define CPELKO_MSG_IDS_H

enum {
	kMsgAppName = 0,			// the application's name, the window title
	kMsgMaker = 1,
	kMsgPrefTitle = 2,
	kMsgRangeIDTitle = 3,
	kMsgDestPanelTitle = 4,
	kMsgSrcPanelTitle = 5,
	kMsgMenuGenerate = 6,
	kMsgMenuGo = 7,
	kMsgMenuQuit = 8,
	kMsgMenuProj = 9,			// the history menu
	kMsgMenuDelAllMRUPP = 10,
	kMsgMenuTools = 11,
	kMsgMenuRangeID = 12,
	kMsgMenuPref = 13,
	kMsgMenuHelpMenu = 14,
	kMsgMenuHelp = 15,
	kMsgMenuAuthorWeb = 16,
	kMsgUnused17 = 17,
	kMsgMenuAbout = 18,
	kMsgLanguageBox = 19,
	kMsgButtonAdd = 20,
	kMsgButtonReferDest = 21,
	kMsgButtonReferSrc = 22,
	kMsgCancel = 23,
	kMsgButtonDown = 24,
	kMsgButtonGo = 25,			// also the start-ID dialog's default button
	kMsgButtonHelp = 26,
	kMsgNo = 27,
	kMsgOK = 28,
	kMsgButtonRemove = 29,
	kMsgPanelOK = 30,			// the file panels' default button
	kMsgButtonUp = 31,
	kMsgYes = 32,
	kMsgAutoFillIn = 33,
	kMsgEnglish = 34,
	kMsgJapanese = 35,
	kMsgSrcCount = 36,			// the count label; the count at its %d
	kMsgDest = 37,
	kMsgProjName = 38,
	kMsgRsrcID = 39,
	kMsgRsrcName = 40,
	kMsgSrc = 41,
	kMsgStartID = 42,
	kMsgCannotMakeRsrc = 43,	// followed by the path and the reason
	kMsgCannotShowHelp = 44,
	kMsgCannotShowPage = 45,
	kMsgNoDest = 46,
	kMsgNoSrc = 47,
	kMsgAskDelAllMRUPP = 48,
	kMsgAskDelMRUPP = 49,		// the project's name at its %s
	kMsgRsrcMade = 50,
	kMsgDelMRUPPHint = 51,
	kMsgDecoration = 52,
	kMsgMRUPPSeparator = 53,	// between a history item's character and name
	kMsgUntitled = 54,
	kMsgAlertHead = 56,			// composed: decoration, name, decoration
	kMsgCright = 57				// composed: the rights notice line
};

#endif	// CPELKO_MSG_IDS_H
