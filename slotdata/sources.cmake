target_sources(dabbly_game PRIVATE
  slotdata/PriteSlotPlayerDataMannager.cpp
)
