/*
 * Completes each loaded catalog with two texts built from its own entries; Msg then chooses by
 * number between loaded and composed texts.
 */
#include "lang/TCPelkoLLM.h"

#include <String.h>

const char gcCrightPrfx[] = "Copyright (C) 2000 ";


TCPelkoLLM::TCPelkoLLM()
{
}


TCPelkoLLM::~TCPelkoLLM()
{
}


bool
TCPelkoLLM::GenerateRelativeMsg()
{
	TLLM::GenerateRelativeMsg();

	BString alertHead;
	alertHead << Msg(kMsgDecoration) << " " << Msg(kMsgAppName) << " "
		<< Msg(kMsgDecoration);
	SetComposedMsg(kMsgAlertHead, alertHead.String());

	BString cright;
	cright << gcCrightPrfx << Msg(kMsgMaker);
	SetComposedMsg(kMsgCright, cright.String());
	return true;
}


const char*
TCPelkoLLM::Msg(int id)
{
	// Negative numbers pass here too; the base class answers "" for them.
	if (id <= kLastCatalogMsg)
		return TLLM::Msg(id);
	if (id == kMsgAlertHead || id == kMsgCright)
		return ComposedMsg(id);
	return "";
}
