target_sources(dabbly_game PRIVATE
)
