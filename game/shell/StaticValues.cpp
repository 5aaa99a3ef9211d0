/*
 * Holds the values of the tables that the header only declares: ranking, skin tasks and bot names.
 * Position carries the meaning in the ranking and task tables, so inserting or reordering an entry
 * changes what the later ones stand for. The ranking tables also depend on each other, because the
 * number of stages decides how many rank names are needed. Each length is part of the type and has
 * to be changed here and in the header together.
 */
#include "game/shell/StaticValues.h"

namespace arena {

// constinit: other components read these tables from their own static set-up,
// so they must be filled before any dynamic initialisation runs.
constinit const glm::vec3 StaticValues::resetPos = glm::vec3(0.0f, 0.0f, 0.0f);

// Indexed by place minus one: first place earns 20 points, third earns 5, fourth and fifth both
// earn 2. The table ends at seventh place, so a larger place has no entry and must not be used as
// an index.
constinit const std::array<int, 7> StaticValues::rankScores = {20, 10, 5, 2, 2, 1, 1};

// These are widths, not running totals. Stage 0 takes 20 points and stage 1 another 40, so stage 2
// begins at 60 and stage 3 at 120. The first 18 widths add up to 4995, where the last stage
// begins. Its huge width still fits a 32-bit int, even with those 4995 points added.
constinit const std::array<int, 19> StaticValues::rankStages = {
    20, 40, 60, 80, 100, 120, 150, 175, 200, 225, 250, 275, 300, 350, 400, 500, 750, 1000,
    999999999};

// Three stages share a name: stages 0 to 2 give Bronze, 15 to 17 give Master, and 18 / 3 = 6 gives
// Last. The final name therefore covers a single stage now, and a 22nd stage would need an eighth
// name.
constinit const std::array<std::string_view, 7> StaticValues::rankNames = {
    "Bronze", "Silver", "Gold", "Diamond", "Platinum", "Master", "Last"};

// Goals follow task order, not size: task 0 has goal 500 and unlocks skin 5, task 19 has goal 7
// and unlocks skin 24. Moving an entry would give its goal to another skin.
constinit const std::array<int, 20> StaticValues::taskValues = {
    500, 1000, 250, 750, 1500, 100, 500, 3000, 10000, 25000,
    500, 3, 6, 9, 12, 15, 18, 1, 3, 7};

// The views point at string literals, which live as long as the program. With fewer entries than
// the declared 246 the rest would silently become empty names, while one too many fails to
// compile, so adjust the count whenever a name is added or removed.
constinit const std::array<std::string_view, 246> StaticValues::names = {
    "Player127", "ScaleME", "CRAZY", "Crazy Master", "Moon Man06Ox", "Serious :)", "Anheuser",
    "Jolly Roger", "BelchMerchant", "Leonidas", "BigMac", "ZombiesChef", "MasterKeef",
    "Player8521", "Boomhauer", "BigBoss", "MustacheMopol", "Captain Crunch", "AncientPablo",
    "Jesica", "Chewbacca", "KingPopeye", "ChubsChubs", "PorkChopChop", "ChumTheReaper",
    "RufioRoofie", "Player251", "Rumplestiltskin", "MexicanDjango", "SpiderPig", "Player4662",
    "FlandersFlannels", "ShePoopie", "FrodoSaggins", "Frogger", "Goochie21", "HilariousVader",
    "ItalianGump", "Weinerstein", "HomerPoopson", "WillyWizzer", "AwesomeHobo", "Player240",
    "LowBattery", "Granny4theWIN", "PookieChips", "Player92", "Player4991", "TheMustardCat",
    "DnknDonuts", "Player1993", "EdgarAllenPoo", "PickingBoogers", "BeanieWeenees", "YOURnameHERE",
    "MouseRatRockBand", "WatchingYOU", "TickleMeElmo", "EatingPizza", "UnzippedStraw", "Player122",
    "ElactixNova", "ToxicCharger", "SwiftSpeed", "Player621", "SwiftFox", "MindBuggle",
    "IonicHound", "GlobalBoo", "LeSpank", "Oceanstar11", "Snowman", "Player55521", "SinRostro",
    "Player11511", "AfricaGalactic", "TheDestroyer", "MindController", "ImagineYOU", "SkyxQueen",
    "Chadkitten", "Stripyrex", "TheNastyPasty", "MurderSheWrote", "Excalibur101", "Player981",
    "Jaredboom", "Common :)", "HeyBro!", "Quickandsilver", "Bangarmor", "Need4andre",
    "Jedterminator", "Player6211", "Koolstack", "Smartplatypus", "TornadoSonic", "Player25",
    "VolcanicEruption", "ApocalypseMan", "SupraNova", "Zombiesareback", "GunDown", "Bloodofraven",
    "KnivesUinBack", "Swords4aSAMURAI", "BeastBomber", "Naturalborn", "ChampOnTheGo", "IamRage",
    "ChaosMourn", "RawrGuard", "Angel123", "CrazedMaaana", "EraZorA", "Player1111",
    "ManOntheJungle", "FruzzerTrooper", "Flominate", "MagicKen", "FreeaakShow", "TheIllusion",
    "SniperGotYou", "IAMTHEREAPER", "RapidCrocs", "Boomerang0101", "UnderMe", "Dodger2point0",
    "FunIsHere", "Rock", "CliFF", "Player1257", "PushingHeaven19", "CreekSalvatore",
    "IntoTheAbyss", "Fighter0Jack", "TheGreatAlex", "Syndicate01", "TowerS", "MondayGUNS",
    "NinjaTrick", "ShaolinKingFu", "TheORacle", "KitEnchanted", "NoNoob", "BeatME", "HelloCREEP",
    "Orbit1567", "THEsun20", "BlueTears", "Gamer112", "GameTruce76", "Iamchaakra",
    "BorgCollective", "CullingCard", "TheFinalCount", "SeekNDstroy", "Breakfast17", "BigDamnHero",
    "LaidtoRest", "IronMAN77", "Xenomorphing", "TylerDurden", "Pennywise", "BluntMachete",
    "SniperLyfe", "SilentWraith", "BloodyAssault", "FightClubAlum", "PressDelete",
    "ExecuteElectro", "BadBaneCat", "IndominusRexxx", "AzogtheDefiler", "ALeperMessiah",
    "FunnySteam22", "AnimeReaper05", "Bomber1", "ArcticBlade", "AssassinReject", "AtomicKnuckles",
    "atomsmasher13", "BomberMAN", "Beasthunt", "BestGamerPeriod", "BigBlueCheese", "BigMastadon",
    "BoooDave", "BrooklynSpartan", "Brownstone80", "BulletStorm", "Chuckatommy", "ColdSystem",
    "ConmanCometh", "CosmicFunkSquad", "CuddlyPervert", "CunningLynguist", "Daemonocracy",
    "Monkeyz", "Devilsreject7", "Easy R1der", "EliteCommandoV3", "ElitistBastard",
    "FarewellToKings", "FearlessScorpio", "FutureZombie", "Hardly Danger", "HomelessPower",
    "IceColdCash", "IllegalPete", "SoulessImperator", "JediAnnihilator", "KindaHomicidal",
    "Russkii", "kronosaurus", "Player24511", "LawOfTheStreets", "LtCommanderWorf",
    "MaliciousMutant", "ManBEarPiG1019", "MassiveVoid", "MortalMonkey", "MostHaunted",
    "MrVengeance81", "Happy Guy :)", "NeptunePirate", "PFCbulletsponge", "PheonixAlcander",
    "PiddleMinger", "PocketMobsters", "ProteusZero", "RainbowSeven", "Reanimator",
    "RecoveryShinobi", "Red Testament", "Savage Palooka", "Secret System", "SweDishMaid",
    "ThePenetrator", "TheGreatWisecow", "TheJDM Monkey", "TheNameless24", "ThePhoenix1906",
    "TheRealSkywolf", "TheSwissNavy", "Combustion",
};

}  // namespace arena
