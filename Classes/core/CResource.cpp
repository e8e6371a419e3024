#include "CResource.h"

CResource g_Resource;

CResource::CResource() {}

CResource::~CResource() {}
