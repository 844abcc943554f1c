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
	alertHead << Msg(kDecorationMsg) << " " << Msg(kAppNameMsg) << " "
		<< Msg(kDecorationMsg);
	SetComposedMsg(kAlertHeadMsg, alertHead.String());

	BString cright;
	cright << gcCrightPrfx << Msg(kMakerMsg);
	SetComposedMsg(kCrightMsg, cright.String());
	return true;
}


const char*
TCPelkoLLM::Msg(int id)
{
	if (id <= kLastCatalogMsg)
		return TLLM::Msg(id);
	if (id == kAlertHeadMsg || id == kCrightMsg)
		return ComposedMsg(id);
	return "";
}
